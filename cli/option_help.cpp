/*
 * Writes one description of a command's options in three forms: wrapped help text, troff
 * paragraphs for the manual and a bash completion script. HelpOf turns a table row into that
 * description, and HelpText, ManualOptions and BashCompletion each walk the sections and options
 * in the order given. The functions build and return strings and keep no state between calls. Each
 * form has its own quoting, so text has to pass through the helper for the form it goes into.
 */
#include "cli/option_help.h"

namespace quarlo::cli {
namespace {

// Both are counts of characters: text begins after 22 of them, and a line holds up to 79, the
// indent included.
constexpr std::size_t kTextColumn = 22;
constexpr std::size_t kWidth = 79;

std::string Joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += between;
    joined += part;
  }
  return joined;
}

std::vector<std::string_view> Paragraphs(std::string_view text) {
  std::vector<std::string_view> paragraphs;
  // The views point into the text passed in. An empty line in the middle gives an empty paragraph,
  // but a line end at the very end adds none: "a\nb\n" gives two paragraphs.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    paragraphs.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return paragraphs;
}

// `line` (already holding what stands before the text) with the words of
// `text` added, broken into lines of kWidth columns that start at `indent`.
std::string Filled(std::string line, std::string_view text, std::size_t indent) {
  std::string out;
  // Being longer than this means that the line already holds a word. That also works for later
  // lines because HelpLines pads the label to the same width as the indent.
  const std::size_t start = line.size();
  while (!text.empty()) {
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Blanks in a row give empty words, which are dropped, so the spacing between words comes out
    // single.
    if (word.empty()) continue;
    // The 1 is the blank before the word: a line of 70 takes a word of 8 to reach 79, while one of
    // 9 starts a new line. The first word of a line is not tested, so a word too long for the
    // width stands alone and overruns instead of looping or leaving an empty line.
    if (line.size() > start && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line.assign(indent, ' ');
    } else if (line.size() > start) {
      line += ' ';
    }
    line += word;
  }
  return out + line + "\n";
}

std::string HelpLines(const OptionHelp& option) {
  std::string label = "  " + Joined(option.spellings, ", ");
  if (!option.value.empty()) label += option.valueOptional ? "[=" + option.value + "]" : " " + option.value;
  std::string out;
  // At least two blanks must stand between label and text. "  -o, --output FILE" has 19 characters
  // and shares its line; with "FILE|DIR/" it has 24 and gets a line of its own.
  if (label.size() + 2 > kTextColumn) {
    out = label + "\n";
    label.clear();
  }
  for (std::string_view paragraph : Paragraphs(option.text)) {
    // Pads the label for the first paragraph; once it has been cleared, the same call makes the
    // plain indent for the later ones.
    label.resize(kTextColumn, ' ');
    out += Filled(label, paragraph, kTextColumn);
    label.clear();
  }
  return out;
}

// Text for troff: backslashes escaped, the hyphens of option names as
// minus signs, no line taken for a request.
std::string Troff(std::string_view text) {
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '\\') {
      // A bare backslash would start a troff escape; \e prints one.
      out += "\\e";
    } else if (c == '-' && (k == 0 || text[k - 1] == ' ' || text[k - 1] == '(' || text[k - 1] == '-' ||
                            (k + 1 < text.size() && text[k + 1] == '-'))) {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // A line that begins with a dot or an apostrophe is a request to troff. The \& in front prints
  // nothing and takes that meaning away. Testing the start is enough because ManualOptions passes
  // one paragraph, hence one line, at a time.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// An option's or a word's name: every hyphen a minus sign.
std::string TroffName(std::string_view name) {
  std::string out;
  for (char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

std::string ManualTag(const OptionHelp& option) {
  std::string tag;
  for (const std::string& spelling : option.spellings) {
    if (!tag.empty()) tag += ", ";
    tag += "\\fB" + TroffName(spelling) + "\\fP";
    // The value is repeated after every spelling, as in "-o file, --output file"; a switch has
    // none to add.
    if (option.value.empty()) continue;
    if (option.valueOptional) {
      tag += "[=\\fI" + Troff(Lowered(option.value)) + "\\fP]";
    } else if (option.literalValue) {
      std::string words;
      for (const std::string& word : option.words)
        words += (words.empty() ? "" : "|") + ("\\fB" + TroffName(word) + "\\fP");
      // The \~ is a blank at which troff does not break the line, so an option stays with its
      // value.
      tag += "\\~" + words;
    } else {
      tag += "\\~\\fI" + Troff(Lowered(option.value)) + "\\fP";
    }
  }
  return tag;
}

// The shell sees one single-quoted argument, which compgen -W splits at the blanks. A word must
// therefore hold neither a blank nor a single quote.
std::string Quoted(const std::vector<std::string>& words) { return "'" + Joined(words, " ") + "'"; }

// compgen for files matching the patterns, and directories to go into.
std::string FileReply(const std::vector<std::string>& patterns) {
  if (patterns.empty()) return "COMPREPLY=($(compgen -f -- \"$cur\"))";
  std::string reply = "COMPREPLY=(";
  // With -X, compgen removes the names that match, and the leading ! reverses that, so the
  // matching ones stay. Directories would be filtered out too, which is why they are added again
  // at the end.
  for (const std::string& pattern : patterns) reply += "$(compgen -f -X '!" + pattern + "' -- \"$cur\") ";
  return reply + "$(compgen -d -- \"$cur\"))";
}

// A pattern of any letter case: "*.qrl" as "*.[qQ][rR][lL]".
std::string AnyCase(std::string_view pattern) {
  std::string out;
  for (char c : pattern) {
    // Capitals pass through unchanged and match just themselves, so patterns have to be written in
    // small letters to match both.
    if (c >= 'a' && c <= 'z')
      out += std::string("[") + c + static_cast<char>(c - 'a' + 'A') + "]";
    else
      out += c;
  }
  return out;
}

std::vector<std::string> AnyCase(const std::vector<std::string>& patterns) {
  std::vector<std::string> out;
  for (const std::string& pattern : patterns) out.push_back(AnyCase(pattern));
  return out;
}

std::string CommandCompletion(const CommandHelp& help) {
  std::string script = "    " + help.command + ")\n        case $prev in\n";
  std::vector<std::string> all;
  // Options whose value has to be typed are gathered here, to share a single arm of the case at
  // the end.
  std::vector<std::string> typed;
  for (const HelpSection& section : help.sections) {
    for (const OptionHelp& option : section.options) {
      for (const std::string& spelling : option.spellings)
        if (spelling.starts_with("--")) all.push_back(spelling);
      // A value that may be left out is never the next word.
      if (option.value.empty() || option.valueOptional) continue;
      // The bar separates alternatives in a bash case, so "-o|--output" lets both spellings reach
      // the same arm.
      const std::string patterns = Joined(option.spellings, "|");
      switch (option.completes) {
        case Completion::Typed:
          typed.push_back(patterns);
          break;
        case Completion::Words:
          script += "        " + patterns + ")\n            COMPREPLY=($(compgen -W " + Quoted(option.words) +
                    " -- \"$cur\"))\n            return ;;\n";
          break;
        case Completion::Files:
          script += "        " + patterns + ")\n            " + FileReply(AnyCase(option.words)) +
                    "\n            return ;;\n";
          break;
      }
    }
  }
  // The arm returns with the reply still empty, so nothing is suggested where a number or date is
  // due. It is left out when there are no such options, because an arm without a pattern is a
  // syntax error in bash.
  if (!typed.empty()) script += "        " + Joined(typed, "|") + ")\n            return ;;\n";
  script += "        esac\n";
  // The script gets this far when the word before is not an option waiting for its value, since
  // each arm above returns.
  script +=
      "        if [[ $cur == -* ]]; then\n            COMPREPLY=($(compgen -W " + Quoted(all) + " -- \"$cur\"))\n";
  // The else is written only along with something to run, as bash does not accept an empty branch.
  if (!help.operands.empty()) script += "        else\n            " + FileReply(AnyCase(help.operands)) + "\n";
  script += "        fi\n        ;;\n";
  return script;
}

}  // namespace

OptionHelp HelpOf(const OptionRow& row) {
  OptionHelp help{.value = std::string(row.value),
                  .text = std::string(row.help),
                  .completes = row.completes,
                  .literalValue = row.literalValue,
                  .valueOptional = row.known.valueOptional};
  if (row.known.shortName != 0) help.spellings.push_back(std::string("-") + row.known.shortName);
  help.spellings.push_back("--" + std::string(row.known.name));
  for (std::string_view words = row.words; !words.empty();) {
    // An end of 0 means a blank at the front, from leading or doubled blanks, and adds no word.
    const std::size_t end = words.find(' ');
    if (end != 0) help.words.emplace_back(words.substr(0, end));
    words = end == std::string_view::npos ? std::string_view() : words.substr(end + 1);
  }
  return help;
}

std::vector<KnownOption> KnownOf(std::span<const OptionRow> rows) {
  std::vector<KnownOption> known;
  for (const OptionRow& row : rows) known.push_back(row.known);
  return known;
}

std::string HelpText(const CommandHelp& help) {
  std::string out = help.usage + "\n" + help.intro;
  for (const HelpSection& section : help.sections) {
    // Lead, note and epilogue are added as they stand, so each must bring its own line ends.
    out += "\n" + section.title + ":\n" + section.lead;
    for (const OptionHelp& option : section.options) out += HelpLines(option);
    out += section.note;
  }
  return out + "\n" + help.epilogue;
}

std::string ManualOptions(const CommandHelp& help) {
  std::string out;
  for (const HelpSection& section : help.sections) {
    for (const OptionHelp& option : section.options) {
      // A .TP takes the next line as its tag and the lines after it as the indented text, so the
      // tag must stay on one line.
      out += ".TP\n" + ManualTag(option) + "\n";
      bool first = true;
      for (std::string_view paragraph : Paragraphs(option.text)) {
        // A .br starts a new line and keeps the indent of the .TP, which a new paragraph request
        // would end.
        if (!first) out += ".br\n";
        out += Troff(paragraph) + "\n";
        first = false;
      }
    }
  }
  return out;
}

std::string BashCompletion(const std::vector<CommandHelp>& commands) {
  std::vector<std::string> first;
  for (const CommandHelp& help : commands) first.push_back(help.command);
  // These may also stand as the first word but have no entry among the commands, so they get no
  // arm below.
  first.insert(first.end(), {"LCD", "--help", "--version"});
  std::string script =
      "# bash completion for quarlo: its commands, their options and the values\n"
      "# they take. Written by the build from the program's own option tables.\n"
      "_quarlo() {\n"
      "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      "    COMPREPLY=()\n"
      "    if [[ $COMP_CWORD -eq 1 ]]; then\n"
      "        COMPREPLY=($(compgen -W " +
      Quoted(first) +
      " -- \"$cur\"))\n"
      "        return\n"
      "    fi\n"
      "    case ${COMP_WORDS[1]} in\n";
  // Each command adds one arm to the case opened above, and the text that follows closes it.
  for (const CommandHelp& help : commands) script += CommandCompletion(help);
  // With -o filenames, bash treats the replies as file names, so it can add a slash to a directory
  // and quote special characters.
  script +=
      "    esac\n"
      "}\n"
      "complete -o filenames -F _quarlo quarlo\n";
  return script;
}

}  // namespace quarlo::cli
