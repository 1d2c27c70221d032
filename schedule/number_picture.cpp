#include "schedule/number_picture.h"

#include "schedule/number_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace quarlo {
namespace {

// A value rounded to a number of decimals, as its digits without a point.
struct RoundedDigits {
  bool negative = false;
  std::string whole;     // at least "0"
  std::string fraction;  // exactly `decimals` digits
};

// Adds 1 to a string of decimal digits.
void Increment(std::string& digits) {
  for (std::size_t k = digits.size(); k-- > 0;) {
    if (digits[k] != '9') {
      ++digits[k];
      return;
    }
    digits[k] = '0';
  }
  digits.insert(digits.begin(), '1');
}

constexpr double kPowersOfTen[] = {1, 10, 100, 1000, 10000};

// |value| rounded to `decimals` decimals, as a whole number of those
// units, when the road below would surely give the same digits: |value| is
// below 10^(14 - decimals) and at least a tenth of a unit away from the
// half between two units. Nothing otherwise (halves, huge values).
//
// Why that suffices: 15 significant digits of such a value are a multiple
// of at most a tenth of a unit, so they lie within a twentieth of a unit of
// the value, on the same side of the half; the product below errs by less
// than 2^-6 of a unit (it is below 2^47). Every amount of a schedule lies
// within a hair of whole cents and takes this road.
std::optional<std::uint64_t> NearestUnits(double value, int decimals) {
  if (decimals < 0 || decimals > 4) return std::nullopt;
  const double units = std::fabs(value) * kPowersOfTen[decimals];
  if (!(units < 1e14)) return std::nullopt;
  // Exact below 2^52: the whole number nearest to `units` (signed, which
  // the processor converts in one step).
  const auto nearest = static_cast<std::int64_t>(units + 0.5);
  if (0.5 - std::fabs(units - static_cast<double>(nearest)) <= 0.1) return std::nullopt;
  return static_cast<std::uint64_t>(nearest);
}

RoundedDigits RoundDigits(double value, int decimals) {
  if (!std::isfinite(value)) throw std::invalid_argument("a number picture needs a finite value");
  if (const auto scaled = NearestUnits(value, decimals)) {
    char buffer[24];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, *scaled).ptr;
    std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
    RoundedDigits out;
    out.negative = value < 0 && *scaled != 0;
    if (digits.size() <= static_cast<std::size_t>(decimals)) {
      out.whole = "0";
      out.fraction.assign(decimals - digits.size(), '0');
      out.fraction.append(digits);
    } else {
      out.whole.assign(digits.substr(0, digits.size() - decimals));
      out.fraction.assign(digits.substr(digits.size() - decimals));
    }
    return out;
  }
  // Fifteen significant digits are what a 64-bit float holds for certain, so
  // a typed 2.675 rounds as typed, to 2.68.
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14).ptr;
  const std::string_view text(buffer, end);
  std::string significant;
  for (char c : text.substr(0, text.find('e')))
    if (c != '.') significant += c;
  int exponent = 0;
  const std::size_t e = text.find('e');
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), end, exponent);

  // The digits of value * 10^decimals, rounded half away from 0.
  const long kept = static_cast<long>(exponent) + 1 + decimals;
  std::string digits;
  if (kept >= static_cast<long>(significant.size())) {
    digits = significant;
    digits.append(kept - significant.size(), '0');
  } else if (kept >= 0) {
    digits = significant.substr(0, kept);
    if (significant[kept] >= '5') Increment(digits);
  }
  if (digits.empty()) digits.push_back('0');
  if (digits.size() < static_cast<std::size_t>(decimals) + 1) digits.insert(0, decimals + 1 - digits.size(), '0');

  RoundedDigits out;
  out.whole = digits.substr(0, digits.size() - decimals);
  out.fraction = digits.substr(digits.size() - decimals);
  out.negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
  return out;
}

std::string Grouped(const std::string& whole) {
  std::string out;
  const std::size_t n = whole.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  return out;
}

struct ColumnField {
  bool text = false;
  int width = 0;
  int wholePositions = 0;  // "#" before the point
  bool comma = false;
  int decimals = 0;
};

// Reads the field that starts at picture[pos], if one does; moves pos past it.
bool ReadColumnField(std::string_view picture, std::size_t& pos, ColumnField& field) {
  const std::size_t start = pos;
  field = ColumnField{};
  if (picture[pos] == '\\') {
    std::size_t end = pos + 1;
    while (end < picture.size() && picture[end] == ' ') ++end;
    if (end >= picture.size() || picture[end] != '\\') return false;
    field.text = true;
    pos = end + 1;
    field.width = static_cast<int>(pos - start);
    return true;
  }
  const auto isHash = [&](std::size_t at) { return at < picture.size() && picture[at] == '#'; };
  if (!isHash(pos) && !(picture[pos] == '.' && isHash(pos + 1))) return false;
  while (pos < picture.size()) {
    if (picture[pos] == '#') {
      ++field.wholePositions;
    } else if (picture[pos] == ',' && (isHash(pos + 1) || (pos + 1 < picture.size() && picture[pos + 1] == '.'))) {
      field.comma = true;
    } else {
      break;
    }
    ++pos;
  }
  if (pos < picture.size() && picture[pos] == '.' && isHash(pos + 1)) {
    ++pos;
    while (isHash(pos)) {
      ++field.decimals;
      ++pos;
    }
  }
  field.width = static_cast<int>(pos - start);
  return true;
}

// The digits of `value`, below 10^8, at `at`; gives the end. Nearly every
// amount of a schedule: a few steps where the general conversion takes a
// hundred.
char* PutDigitsBelow1e8(char* at, std::uint32_t value) {
  if (value >= 10000) {
    at = PutDigitsBelow1e8(at, value / 10000);
    const std::uint32_t low = value % 10000;
    return PutTwoDigits(PutTwoDigits(at, low / 100), low % 100);
  }
  if (value >= 100) {
    const std::uint32_t high = value / 100;
    if (high < 10)
      *at++ = static_cast<char>('0' + high);
    else
      at = PutTwoDigits(at, high);
    return PutTwoDigits(at, value % 100);
  }
  if (value >= 10) return PutTwoDigits(at, value);
  *at = static_cast<char>('0' + value);
  return at + 1;
}

// Up to 21 digits and the point of a value rounded to its units, with the
// commas of a grouped field: the short road of RoundDigits, without texts.
struct FieldDigits {
  char text[48];
  std::size_t size = 0;
};

void FillFast(FieldDigits& out, std::uint64_t units, int decimals, bool negative, bool whole, bool comma) {
  char digits[24];
  const char* end = units < 100'000'000 ? PutDigitsBelow1e8(digits, static_cast<std::uint32_t>(units))
                                        : std::to_chars(digits, digits + sizeof digits, units).ptr;
  const std::size_t n = static_cast<std::size_t>(end - digits);
  const std::size_t fraction = static_cast<std::size_t>(decimals);
  char* at = out.text;
  if (negative) *at++ = '-';
  if (whole) {
    if (n <= fraction) {
      *at++ = '0';
    } else {
      const std::size_t wholeDigits = n - fraction;
      for (std::size_t i = 0; i < wholeDigits; ++i) {
        if (comma && i > 0 && (wholeDigits - i) % 3 == 0) *at++ = ',';
        *at++ = digits[i];
      }
    }
  }
  if (decimals > 0) {
    *at++ = '.';
    for (std::size_t k = n; k < fraction; ++k) *at++ = '0';
    const std::size_t from = n > fraction ? n - fraction : 0;
    for (std::size_t i = from; i < n; ++i) *at++ = digits[i];
  }
  out.size = static_cast<std::size_t>(at - out.text);
}

// The field's text at the end of `out`. Built in place: the report writes
// four of these a payment.
void AppendNumberField(std::string& out, int width, int wholePositions, bool comma, int decimals, double value) {
  if (!std::isfinite(value)) throw std::invalid_argument("a number picture needs a finite value");
  if (const auto units = NearestUnits(value, decimals)) {
    FieldDigits text;
    // A field without whole positions has no room for the 0 before the point.
    const bool zeroWhole = *units < static_cast<std::uint64_t>(kPowersOfTen[decimals]);
    FillFast(text, *units, decimals, value < 0 && *units != 0, !(wholePositions == 0 && zeroWhole), comma);
    // The blanks, or the %, and the digits in one piece.
    char field[96];
    const bool fits = static_cast<int>(text.size) <= width;
    const std::size_t lead = fits ? static_cast<std::size_t>(width) - text.size : 1;
    if (lead + text.size > sizeof field) {
      out.append(lead, fits ? ' ' : '%');
      out.append(text.text, text.size);
      return;
    }
    std::memset(field, fits ? ' ' : '%', lead);
    std::memcpy(field + lead, text.text, text.size);
    out.append(field, lead + text.size);
    return;
  }
  const RoundedDigits digits = RoundDigits(value, decimals);
  const bool whole = !(wholePositions == 0 && digits.whole == "0");
  std::size_t size = (digits.negative ? 1 : 0) + (decimals > 0 ? 1 + digits.fraction.size() : 0);
  if (whole) size += digits.whole.size() + (comma ? (digits.whole.size() - 1) / 3 : 0);
  if (static_cast<int>(size) > width)
    out += '%';
  else
    out.append(width - size, ' ');
  if (digits.negative) out += '-';
  if (whole) {
    if (comma)
      out += Grouped(digits.whole);
    else
      out += digits.whole;
  }
  if (decimals > 0) {
    out += '.';
    out += digits.fraction;
  }
}

void AppendTextField(std::string& out, int width, std::string_view value) {
  const std::string_view text = value.substr(0, static_cast<std::size_t>(width));
  out.append(text);
  out.append(static_cast<std::size_t>(width) - text.size(), ' ');
}

// "1.2345e+02" (or "-1.2345e+02") as a plain decimal without trailing zeros.
std::string PlainFromScientific(std::string_view scientific) {
  std::string sign;
  if (!scientific.empty() && scientific.front() == '-') {
    sign = "-";
    scientific.remove_prefix(1);
  }
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'), scientific.data() + scientific.size(),
                  exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int pointAfter = exponent + 1;  // digits before the point
  std::string out;
  if (pointAfter <= 0) {
    out = "0." + std::string(-pointAfter, '0') + digits;
  } else if (pointAfter >= static_cast<int>(digits.size())) {
    out = digits + std::string(pointAfter - digits.size(), '0');
  } else {
    out = digits.substr(0, pointAfter) + "." + digits.substr(pointAfter);
  }
  return sign + out;
}

}  // namespace

ColumnPicture::ColumnPicture(std::string_view picture) {
  Part part;
  std::size_t pos = 0;
  while (pos < picture.size()) {
    ColumnField field;
    if (!ReadColumnField(picture, pos, field)) {
      part.literal += picture[pos++];
      continue;
    }
    part.field = true;
    part.text = field.text;
    part.width = field.width;
    part.wholePositions = field.wholePositions;
    part.comma = field.comma;
    part.decimals = field.decimals;
    parts_.push_back(std::move(part));
    part = Part();
  }
  if (!part.literal.empty()) parts_.push_back(std::move(part));
}

void ColumnPicture::AppendTo(std::string& out, std::initializer_list<PictureValue> values) const {
  auto next = values.begin();
  for (const Part& part : parts_) {
    out += part.literal;
    if (!part.field) continue;
    if (next == values.end()) throw std::invalid_argument("too few values for the picture");
    const PictureValue& value = *next++;
    if (part.text) {
      const auto* text = std::get_if<std::string_view>(&value);
      if (!text) throw std::invalid_argument("a text field needs a text");
      AppendTextField(out, part.width, *text);
    } else {
      const auto* number = std::get_if<double>(&value);
      if (!number) throw std::invalid_argument("a number field needs a number");
      AppendNumberField(out, part.width, part.wholePositions, part.comma, part.decimals, *number);
    }
  }
  if (next != values.end()) throw std::invalid_argument("too many values for the picture");
}

std::string FormatColumns(std::string_view picture, std::initializer_list<PictureValue> values) {
  std::string out;
  out.reserve(picture.size() + 8);
  ColumnPicture(picture).AppendTo(out, values);
  return out;
}

std::string FormatNumber(double value, std::string_view picture) {
  int minimumWhole = 0;
  int decimals = 0;
  bool comma = false;
  std::size_t pos = 0;
  for (; pos < picture.size() && picture[pos] != '.'; ++pos) {
    if (picture[pos] == '0') {
      ++minimumWhole;
    } else if (picture[pos] == ',') {
      comma = true;
    } else if (picture[pos] != '#') {
      throw std::invalid_argument("unknown text picture " + std::string(picture));
    }
  }
  if (pos < picture.size()) {
    for (++pos; pos < picture.size(); ++pos) {
      if (picture[pos] != '0') throw std::invalid_argument("unknown text picture " + std::string(picture));
      ++decimals;
    }
  }
  const RoundedDigits digits = RoundDigits(value, decimals);
  std::string whole = digits.whole == "0" ? "" : digits.whole;
  if (static_cast<int>(whole.size()) < minimumWhole) whole.insert(0, minimumWhole - whole.size(), '0');
  std::string out = digits.negative ? "-" : "";
  out += comma ? Grouped(whole) : whole;
  if (decimals > 0) out += "." + digits.fraction;
  return out;
}

// The long road of PutCents, kept out of its way.
[[gnu::noinline]] char* PutRoundedCents(char* at, double value) {
  const std::string text = FormatNumber(value, "#0.00");
  return std::copy(text.begin(), text.end(), at);
}

char* PutCents(char* at, double value) {
  const auto cents = std::isfinite(value) ? NearestUnits(value, 2) : std::nullopt;
  if (!cents) return PutRoundedCents(at, value);
  if (value < 0 && *cents != 0) *at++ = '-';
  // Below 10^14 cents: at most twelve digits before the point.
  const std::uint64_t whole = *cents / 100;
  at = whole < 100'000'000 ? PutDigitsBelow1e8(at, static_cast<std::uint32_t>(whole))
                           : std::to_chars(at, at + 12, whole).ptr;
  *at++ = '.';
  return PutTwoDigits(at, static_cast<unsigned>(*cents % 100));
}

void AppendCents(std::string& out, double value) {
  char buffer[kMaxCentsBytes];
  out.append(buffer, PutCents(buffer, value));
}

std::string FormatGeneral(float value) {
  if (!std::isfinite(value)) throw std::invalid_argument("the general form needs a finite value");
  if (value == 0) return "0";
  char buffer[64];
  // The shortest form that reads back as the same float, if it has at most
  // seven digits; otherwise seven digits.
  auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string_view text(buffer, shortest.ptr);
  const std::size_t e = text.find('e');
  std::size_t significant = 0;
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') ++significant;
  if (significant > 7) {
    auto seven = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
    text = std::string_view(buffer, seven.ptr);
  }
  return PlainFromScientific(text);
}

std::string FormatPrintedNumber(float value) {
  const std::string general = FormatGeneral(value);
  return (general.front() == '-' ? "" : " ") + general + " ";
}

std::optional<std::string> FieldTextInPicture(std::string_view typed, std::string_view picture) {
  const double value = ReadLeadingNumber(typed);
  if (!std::isfinite(value)) return std::nullopt;
  return FormatNumber(value, picture);
}

}  // namespace quarlo
