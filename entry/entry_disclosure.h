// The entry's Truth in Lending fields as a loan's disclosure takes them
// (disclosure/loan_disclosure.h): the prepaid finance charge, read as every
// number field is (blank is 0.00), and the disclosed APR in percent, a
// number as typed with or without a "%" ("9.125", "9.5%"; blank is none).
// A field no disclosure can take is refused with the message its box
// shows: a charge below 0.00 or beyond any amount, a disclosed APR that is
// no number or below 0.
#pragma once

#include <optional>
#include <string>

#include "disclosure/loan_disclosure.h"
#include "entry/loan_entry.h"

namespace quarlo {

struct EntryDisclosureOptions {
  DisclosureOptions options;
  std::optional<EntryField> refused;  // the field to mend, when one is refused
  std::string refusal;                // why, as its "ERROR" box says it
};

EntryDisclosureOptions DisclosureOptionsOf(const LoanEntry& entry);

}  // namespace quarlo
