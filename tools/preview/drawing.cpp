#include "drawing.h"

#include <array>
#include <cstdint>

#include "text/fields.h"
#include "text/line_file.h"
#include "text/number.h"

namespace kavo::preview {
namespace {

constexpr int kLayerGroups = 16;
constexpr int kTextClasses = 11;

// The text height as the filter finds it at each record: the scale of the current layer
// group times the height of the current text class.
class HeightTables {
 public:
  // Takes what a record says about the tables; true for a header record, which draws nothing.
  bool Take(const FieldTable& fields, const LeadByteTable& lead) {
    const std::string_view keyword = fields[0];
    if (keyword == "hs") {
      for (int g = 0; g < kLayerGroups; ++g) m_scale[Index(g)] = FieldToInt(fields[g + 1]);
      return true;
    }
    if (keyword == "hch") {
      for (int c = 1; c < kTextClasses; ++c) m_height[Index(c)] = FieldToDouble(fields[c]);
      return true;
    }
    if (keyword == "hcw" || keyword == "hcd") return true;
    if (keyword.substr(0, 2) == "lg") m_group = GroupOf(keyword, lead);
    if (keyword.substr(0, 2) == "cn" && keyword.size() <= 4) {
      const std::int32_t textClass = FieldToInt(keyword.substr(2));
      if (textClass >= 0 && textClass < kTextClasses) {
        m_class = textClass;
        // Class 0 is the free size: width, height and spacing follow on the record.
        if (textClass == 0) m_height[0] = FieldToDouble(fields[2]);
      }
    }
    return false;
  }

  double Height() const {
    return static_cast<double>(m_scale[Index(m_group)]) * m_height[Index(m_class)];
  }

 private:
  static std::size_t Index(int n) { return static_cast<std::size_t>(n); }

  // The group named by the keyword's last character: "0"-"9" and "a"-"f"; anything else is 0.
  static int GroupOf(std::string_view keyword, const LeadByteTable& lead) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < keyword.size();
         i += lead[static_cast<unsigned char>(keyword[i])] ? 2 : 1) {
      last = i;
    }
    const std::string_view character = keyword.substr(last);
    if (character.size() == 1 && character[0] >= 'a' && character[0] <= 'f') {
      return 10 + (character[0] - 'a');
    }
    return FieldToInt(character);
  }

  std::array<std::int32_t, kLayerGroups> m_scale{};
  std::array<double, kTextClasses> m_height{};
  int m_group = 0;
  int m_class = 0;
};

// Whether `field` is written as a number from its first byte on.
bool IsNumber(std::string_view field) {
  std::size_t i = (field.size() > 1 && (field[0] == '-' || field[0] == '+')) ? 1 : 0;
  if (i < field.size() && field[i] == '.') ++i;
  return i < field.size() && field[i] >= '0' && field[i] <= '9';
}

// A record of exactly four numbers: a line of the drawing.
bool IsLineRecord(const FieldTable& fields) {
  for (int n = 0; n < 4; ++n) {
    if (!IsNumber(fields[n])) return false;
  }
  return fields[4].empty();
}

Point PointAt(const FieldTable& fields, int first) {
  return {FieldToDouble(fields[first]), FieldToDouble(fields[first + 1])};
}

}  // namespace

Drawing ReadDrawing(std::string_view name) {
  const LeadByteTable lead = Cp932LeadBytes();
  Drawing drawing;
  HeightTables tables;
  FieldTable fields;
  bool inMessageBlock = false;

  LineReader reader(name);
  std::string_view line;
  while (reader.ReadLine(line)) {
    fields.Split(line, lead);
    if (tables.Take(fields, lead)) continue;
    const std::string_view keyword = fields[0];
    if (keyword == "msg") inMessageBlock = true;
    if (keyword == "#") inMessageBlock = false;

    if (inMessageBlock && FieldToDouble(keyword) != 0.0) {
      // Whatever the filter takes as a dimension line, as it reads one.
      drawing.dimensionLines.push_back({PointAt(fields, 0), PointAt(fields, 2)});
    } else if (!inMessageBlock && IsLineRecord(fields)) {
      drawing.lines.push_back({PointAt(fields, 0), PointAt(fields, 2)});
    } else if (keyword == "ci" && IsNumber(fields[3]) && fields[4].empty()) {
      // A whole circle; arcs carry more values and are left out.
      drawing.circles.push_back({PointAt(fields, 1), FieldToDouble(fields[3])});
    } else if (keyword == "cs" || keyword == "ch") {
      Text text;
      text.anchor = PointAt(fields, 1);
      text.vector = PointAt(fields, 3);
      text.height = tables.Height();
      text.text = fields.FromField(5);
      text.record = line;
      text.dimension = keyword == "cs" && inMessageBlock;
      drawing.texts.push_back(std::move(text));
    }
  }
  return drawing;
}

}  // namespace kavo::preview
