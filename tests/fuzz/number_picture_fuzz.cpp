// Numbers of any size written in the program's own pictures: the number
// fields', the report's rows and totals, the calculator's, the page number
// and the general form of the counts. The first byte of the input chooses
// the picture, the rest holds the values as number texts split by ";" (read
// as the number fields read them, so "1e308" and "-0.005" come easily).
//
// Every text a picture writes has the picture's shape (decimals, leading
// zeros, thousands separators, column widths, the "%" of a value too wide)
// and reads back as the value to within the picture's rounding.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "property.h"
#include "schedule/number_picture.h"
#include "schedule/number_reader.h"

namespace {

using quarlo::PictureValue;

constexpr std::string_view kTextPictures[] = {
    "########0.00", "#0.00", "#######0.00", "##0", "#####0.00", "##,######.00", "######0.00", "##",
};
constexpr std::string_view kOpeningPicture = "#########.##";
constexpr std::string_view kRowPicture = "   #########.##       #######.##      #########.##        #########.##";
constexpr std::string_view kYearPicture = "#######.##\\\\";
constexpr std::string_view kTotalsPicture = "  ###,######.##     ##,######.##     ###,######.##";

std::string Shown(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

bool AllDigits(std::string_view text) { return text.find_first_not_of("0123456789") == std::string_view::npos; }

// The digits of a whole part grouped in threes from the right.
std::string Grouped(std::string_view digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// A number as a picture writes it: an optional "-", the whole part (digits,
// or digits grouped by "," when `grouped`), and `decimals` decimals after a
// point. Checks its shape and that it reads back as `value` within half of
// its last decimal (and the 15 significant digits a 64-bit float holds).
void CheckWrittenNumber(std::string_view written, double value, int decimals, bool grouped, std::size_t minimumWhole,
                        std::string_view picture) {
  const auto where = [&] { return Shown(value) + " in " + std::string(picture) + ": " + fuzz::Shown(written); };
  std::string_view body = written;
  const bool negative = !body.empty() && body.front() == '-';
  if (negative) body.remove_prefix(1);
  const std::size_t point = body.find('.');
  std::string_view whole = body.substr(0, point);
  if (decimals == 0) {
    fuzz::Require(point == std::string_view::npos, "no point without decimals", where);
  } else {
    fuzz::Require(point != std::string_view::npos && body.size() - point - 1 == static_cast<std::size_t>(decimals) &&
                      AllDigits(body.substr(point + 1)),
                  "the picture's decimals", where);
  }
  std::string digits;
  for (char c : whole)
    if (c != ',') digits += c;
  fuzz::Require(AllDigits(digits), "the whole part is digits", where);
  fuzz::Require(grouped ? Grouped(digits) == whole : digits == whole, "separators only where they group", where);
  fuzz::Require(digits.size() >= minimumWhole, "the picture's leading zeros", where);
  fuzz::Require(digits.size() <= std::max<std::size_t>(minimumWhole, 1) || digits.front() != '0',
                "no other leading zero", where);

  std::string plain = negative ? "-" : "";
  plain += digits.empty() ? "0" : digits;
  if (decimals > 0) plain += std::string(body.substr(point));
  const double back = std::strtod(plain.c_str(), nullptr);
  const bool shownZero = back == 0;
  fuzz::Require(!(negative && shownZero), "no minus before a zero", where);
  fuzz::Require(negative == (value < 0 && !shownZero), "the sign of the value", where);
  const long double tolerance =
      0.5L * std::pow(10.0L, -decimals) * (1 + 1e-12L) + std::fabs(static_cast<long double>(value)) * 1e-14L;
  fuzz::Require(std::fabs(static_cast<long double>(back) - value) <= tolerance, "reads back as the value", where);
}

void CheckTextPicture(double value, std::string_view picture) {
  if (!std::isfinite(value)) {
    try {
      (void)quarlo::FormatNumber(value, picture);
    } catch (const std::invalid_argument&) {
      return;
    }
    fuzz::PropertyFailed("a value that is no number is refused", std::string(picture));
  }
  const std::size_t point = picture.find('.');
  const std::string_view whole = picture.substr(0, point);
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);
  const auto minimumWhole = static_cast<std::size_t>(std::count(whole.begin(), whole.end(), '0'));
  CheckWrittenNumber(quarlo::FormatNumber(value, picture), value, decimals, whole.find(',') != std::string_view::npos,
                     minimumWhole, picture);
}

// A column picture's fields: runs of "#", "," and "." (these pictures have
// no text field but a closing "\\").
struct ColumnRun {
  std::size_t at = 0;
  std::size_t width = 0;
  int decimals = 0;
  bool grouped = false;
};

std::vector<ColumnRun> NumberRuns(std::string_view picture) {
  std::vector<ColumnRun> runs;
  for (std::size_t at = 0; at < picture.size();) {
    if (picture[at] != '#') {
      ++at;
      continue;
    }
    ColumnRun run{at};
    while (at < picture.size() && (picture[at] == '#' || picture[at] == ',' || picture[at] == '.')) ++at;
    const std::string_view field = picture.substr(run.at, at - run.at);
    run.width = field.size();
    run.decimals = static_cast<int>(field.size() - field.find('.') - 1);
    run.grouped = field.find(',') != std::string_view::npos;
    runs.push_back(run);
  }
  return runs;
}

// `text` is the value of the trailing text field of the year line, if the
// picture has one.
void CheckColumnPicture(std::string_view picture, const std::vector<double>& values, std::string_view text,
                        std::string (*format)(const std::vector<double>&, std::string_view)) {
  bool finite = true;
  for (double v : values) finite = finite && std::isfinite(v);
  if (!finite) {
    try {
      (void)format(values, text);
    } catch (const std::invalid_argument&) {
      return;
    }
    fuzz::PropertyFailed("a value that is no number is refused", std::string(picture));
  }
  const std::string out = format(values, text);
  const auto where = [&] { return std::string(picture) + ": " + fuzz::Shown(out); };
  std::string_view numbers = out;
  std::string_view numberPicture = picture;
  if (picture.ends_with("\\\\")) {
    std::string field(text.substr(0, 2));
    field.resize(2, ' ');
    fuzz::Require(out.ends_with(field), "the text field is two characters, padded", where);
    numbers.remove_suffix(2);
    numberPicture.remove_suffix(2);
  }
  // The numbers as written, split at the blanks and the "%" signs.
  std::vector<std::string> tokens;
  std::string token;
  for (char c : numbers) {
    if (c == ' ' || c == '%') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  if (!token.empty()) tokens.push_back(token);
  const std::vector<ColumnRun> runs = NumberRuns(numberPicture);
  fuzz::Require(tokens.size() == runs.size() && runs.size() == values.size(), "a number for every field", where);

  // The whole line again from the numbers: blanks where the picture has
  // them, each number right-aligned in its field or, too wide, in full after
  // a "%".
  std::string expected;
  std::size_t from = 0;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    expected += numberPicture.substr(from, runs[k].at - from);
    const std::string& written = tokens[k];
    expected +=
        written.size() > runs[k].width ? "%" + written : std::string(runs[k].width - written.size(), ' ') + written;
    from = runs[k].at + runs[k].width;
    CheckWrittenNumber(written, values[k], runs[k].decimals, runs[k].grouped, 1, picture);
  }
  expected += numberPicture.substr(from);
  fuzz::Require(expected == numbers, "every field as wide as its picture", where);
}

std::string FormatOpening(const std::vector<double>& v, std::string_view) {
  return quarlo::FormatColumns(kOpeningPicture, {v[0]});
}
std::string FormatRow(const std::vector<double>& v, std::string_view) {
  return quarlo::FormatColumns(kRowPicture, {v[0], v[1], v[2], v[3]});
}
std::string FormatYear(const std::vector<double>& v, std::string_view text) {
  return quarlo::FormatColumns(kYearPicture, {v[0], text});
}
std::string FormatTotals(const std::vector<double>& v, std::string_view) {
  return quarlo::FormatColumns(kTotalsPicture, {v[0], v[1], v[2]});
}

int SignificantDigits(const std::string& plain) {
  std::string digits;
  for (char c : plain)
    if (c >= '0' && c <= '9') digits += c;
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  const std::size_t last = digits.find_last_not_of('0');
  return static_cast<int>(last - first + 1);
}

// The general form of a count: plain decimals, at most 7 significant
// digits, exactly the float when a form that short reads back as it.
void CheckGeneralForm(double value) {
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return;
  const float count = static_cast<float>(value);
  const std::string general = quarlo::FormatGeneral(count);
  const auto where = [&] { return Shown(count) + ": " + fuzz::Shown(general); };
  fuzz::Require(!general.empty() && general.find_first_not_of("-0123456789.") == std::string::npos &&
                    general.find('-', 1) == std::string::npos,
                "plain decimals", where);
  const std::size_t point = general.find('.');
  if (point != std::string::npos)
    fuzz::Require(general.back() != '0' && general.back() != '.' && general.find('.', point + 1) == std::string::npos,
                  "no trailing zero or point", where);
  fuzz::Require(SignificantDigits(general) <= 7, "at most 7 significant digits", where);
  // Seven digits are within half a unit of the seventh of the value (read
  // back as a float it may land a float further away).
  const double decimal = std::strtod(general.c_str(), nullptr);
  fuzz::Require(
      std::fabs(decimal - count) <= std::fabs(count) * 5.000001e-7 || (count != 0 && std::fabs(count) < FLT_MIN),
      "the seven digits are the value's", where);
  const float back = std::strtof(general.c_str(), nullptr);
  for (int precision = 1; precision <= 7; ++precision) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(count));
    if (std::strtof(text, nullptr) != count) continue;
    fuzz::Require(back == count && SignificantDigits(general) <= precision,
                  "the shortest form that reads back as the same float", where);
    break;
  }
  const std::string printed = quarlo::FormatPrintedNumber(count);
  fuzz::Require(printed == (count < 0 || general.front() == '-' ? "" : " ") + general + " ",
                "a printed number is the general form with its sign position and a blank", where);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t textPictures = std::size(kTextPictures);
  const std::size_t choice = data[0] % (textPictures + 5);
  std::vector<std::string_view> pieces;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  while (true) {
    const std::size_t semicolon = rest.find(';');
    pieces.push_back(rest.substr(0, semicolon));
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  std::vector<double> values;
  for (std::string_view piece : pieces) values.push_back(quarlo::ReadLeadingNumber(piece));
  values.resize(std::max<std::size_t>(values.size(), 4), 0.0);

  if (choice < textPictures) {
    for (double value : values) CheckTextPicture(value, kTextPictures[choice]);
    return 0;
  }
  switch (choice - textPictures) {
    case 0:
      CheckColumnPicture(kOpeningPicture, {values[0]}, {}, FormatOpening);
      break;
    case 1:
      CheckColumnPicture(kRowPicture, {values[0], values[1], values[2], values[3]}, {}, FormatRow);
      break;
    case 2:
      // The year line's text field is "*" in the report; here any text.
      CheckColumnPicture(kYearPicture, {values[0]}, pieces.size() > 1 ? pieces[1] : "*", FormatYear);
      break;
    case 3:
      CheckColumnPicture(kTotalsPicture, {values[0], values[1], values[2]}, {}, FormatTotals);
      break;
    default:
      for (double value : values) CheckGeneralForm(value);
      break;
  }
  return 0;
}
