/*
 * Turns the text of TriggerData.txt files into parameter counts by function kind and name, and
 * answers lookups from those counts over the built-in table. parseTriggerData reads a file line by
 * line into entries in file order, plus a problem for each line it cannot read. addFileText and
 * set store counts in one map per kind. parameterCount checks that map first and only then
 * binary-searches the table sorted by (kind, name), so any added count shadows the table's count
 * for the same kind and name.
 */
#include "formats/triggers/trigger_data.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "formats/triggers/trigger_data_table.h"

namespace {

// The number of kinds: it sizes the section table and bounds the range isKind accepts, 0 to 3.
constexpr int32_t kKinds = 4;

// The kind of the functions a section lists, or -1 for the other sections.
int32_t sectionKind(std::string_view section) {
  // The position of each name is its kind number, matching TriggerData::Kind, so the order must
  // not change.
  static constexpr std::string_view kSections[kKinds] = {
      "TriggerEvents", "TriggerConditions", "TriggerActions", "TriggerCalls"};
  for (int32_t kind = 0; kind < kKinds; ++kind) {
    if (section == kSections[kind]) return kind;
  }
  return -1;
}

// The values before the parameter types: the first game version, and for a
// call also whether it is usable in events and its return type.
std::size_t leadingValues(int32_t kind) { return kind == TriggerData::kCall ? 3 : 1; }

// Gives an empty view for an all-blank line; otherwise it cuts from the first to the last
// non-blank, so " a b\t" gives "a b".
std::string_view trimmed(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// Inner empty values stay and trailing ones go: "0,,unit" gives {"0", "", "unit"}, "unit,," gives
// {"unit"}, and "" gives nothing at all.
std::vector<std::string_view> splitValues(std::string_view text) {
  std::vector<std::string_view> values;
  for (;;) {
    std::size_t comma = text.find(',');
    values.push_back(trimmed(text.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  while (!values.empty() && values.back().empty()) values.pop_back();
  return values;
}

bool isKind(int32_t kind) { return kind >= 0 && kind < kKinds; }

}  // namespace

ParsedTriggerData parseTriggerData(std::string_view text) {
  ParsedTriggerData parsed;
  int32_t kind = -1;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without '\n' is consumed whole, so it is still read.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);

    // Text after ']' is ignored; an unknown section sets kind to -1, and its lines are passed over
    // until the next header.
    if (line.starts_with('[')) {
      std::size_t close = line.find(']');
      if (close == std::string_view::npos) {
        parsed.problems.push_back({lineNumber, "section header without ']'"});
        kind = -1;
      } else {
        kind = sectionKind(line.substr(1, close - 1));
      }
      continue;
    }
    // Lines before the first header or in other sections are skipped unchecked, so they never give
    // problems.
    if (kind < 0) continue;
    // Only the blank test trims the line; "//" and "_" must stand in the first column.
    if (trimmed(line).empty() || line.starts_with("//") || line.starts_with('_')) continue;

    // The name is everything before the first '=', untrimmed, so " =1,scriptcode" names the
    // function " ".
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      parsed.problems.push_back({lineNumber, "no '=' after the function name"});
      continue;
    }
    if (equals == 0) {
      parsed.problems.push_back({lineNumber, "no function name before '='"});
      continue;
    }
    std::vector<std::string_view> values = splitValues(line.substr(equals + 1));
    std::size_t leading = leadingValues(kind);
    if (values.size() < leading) {
      parsed.problems.push_back(
          {lineNumber, leading == 1 ? "expected at least 1 value after '='"
                                    : "expected at least 3 values after '='"});
      continue;
    }
    std::size_t parameters = values.size() - leading;
    // Only a lone "nothing" counts 0: the call "0,0,boolean,nothing" has 3 leading values and 1
    // left, so 0, but "0,nothing,unit" counts 2.
    if (parameters == 1 && values.back() == "nothing") parameters = 0;
    parsed.entries.push_back(
        {kind, std::string(line.substr(0, equals)), static_cast<int32_t>(parameters)});
  }
  return parsed;
}

// A kind outside 0 to 3 is rejected before it can index added_, and the heterogeneous map
// comparator finds a string_view without building a string.
int32_t TriggerData::parameterCount(int32_t kind, std::string_view name) const {
  if (!isKind(kind)) return -1;
  const auto& added = added_[kind];
  if (auto found = added.find(name); found != added.end()) return found->second;
  const TriggerDataRow* begin = triggerDataTable;
  const TriggerDataRow* end = triggerDataTable + triggerDataTableSize;
  auto key = std::tie(kind, name);
  const TriggerDataRow* row = std::lower_bound(
      begin, end, key, [](const TriggerDataRow& row, const auto& key) {
        return std::tie(row.kind, row.name) < key;
      });
  // lower_bound gives the first row not below the key, so the row must also equal it in kind and
  // name.
  if (row == end || row->kind != kind || row->name != name) return -1;
  return row->count;
}

std::vector<TriggerDataProblem> TriggerData::addFileText(std::string_view text) {
  ParsedTriggerData parsed = parseTriggerData(text);
  for (TriggerDataEntry& entry : parsed.entries) {
    // insert_or_assign lets a repeated name later in the file, or in a later file, replace the
    // earlier count.
    added_[entry.kind].insert_or_assign(std::move(entry.name), entry.count);
  }
  return std::move(parsed.problems);
}

bool TriggerData::set(int32_t kind, std::string_view name, int32_t count) {
  // A rejected call stores nothing, so the earlier count stays.
  if (!isKind(kind) || count < 0) return false;
  added_[kind].insert_or_assign(std::string(name), count);
  return true;
}
