// The pass over the drawing data: "temp.txt" in, "jwc_temp.txt" out, record by record.
#include <optional>
#include <string>
#include <string_view>

#include "app/kavo_doc.h"
#include "text/line_file.h"
#include "text/number.h"

namespace kavo {
namespace {

// The last character of `word`, a double-byte one whole.
std::string_view LastCharacter(std::string_view word, const LeadByteTable& lead) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < word.size(); i += lead[static_cast<unsigned char>(word[i])] ? 2 : 1) {
    last = i;
  }
  return word.substr(last);
}

// The layer group that an "lg" record selects by its last character: "0" to "9" and "a" to
// "f" give 0 to 15, every other character 0.
std::int32_t LayerGroupOf(std::string_view last) {
  if (last.size() == 1 && last[0] >= 'a' && last[0] <= 'f') return 10 + (last[0] - 'a');
  return FieldToInt(last);
}

}  // namespace

void CKavoDoc::FilterDrawingFile() {
  // The output is made before the input is opened: when it cannot be, nothing is read.
  std::optional<LineWriter> out;
  try {
    out.emplace("jwc_temp.txt");
  } catch (const FileError& failure) {
    ReportFileFailure(failure);
    return;
  }

  std::string dimensionLine;
  bool inMessageBlock = false;
  try {
    LineReader in("temp.txt");
    std::string_view line;
    while (in.ReadLine(line)) {
      // Most records are decided by their keyword alone; the whole line is split only where
      // further fields are read.
      std::size_t pos = 0;
      const std::string_view keyword = NextField(line, pos, m_leadBytes);

      if (keyword == "hq") {
        out->WriteLine("hd");
        continue;
      }
      if (keyword == "hs") {
        SplitFields(line);
        for (int g = 0; g < kLayerGroups; ++g) {
          m_nScale[static_cast<std::size_t>(g)] = FieldToInt(m_strField[g + 1]);
        }
        continue;
      }
      const int sizeKind = keyword == "hch"   ? kHeight
                           : keyword == "hcw" ? kWidth
                           : keyword == "hcd" ? kSpacing
                                              : -1;
      if (sizeKind >= 0) {
        SplitFields(line);
        for (int c = 1; c < kTextClasses; ++c) CharSize(sizeKind, c) = FieldToDouble(m_strField[c]);
        continue;
      }

      if (keyword.substr(0, 2) == "lg") {
        m_nLayerGroup = LayerGroupOf(LastCharacter(keyword, m_leadBytes));
      }
      if (keyword.substr(0, 2) == "cn" && keyword.size() <= 4) {
        // A class outside the table names no class: the record passes and nothing changes.
        const std::int32_t textClass = FieldToInt(keyword.substr(2));
        if (textClass >= 0 && textClass < kTextClasses) {
          m_nTextClass = textClass;
          if (textClass == 0) {
            SplitFields(line);
            CharSize(kWidth, 0) = FieldToDouble(m_strField[1]);
            CharSize(kHeight, 0) = FieldToDouble(m_strField[2]);
            CharSize(kSpacing, 0) = FieldToDouble(m_strField[3]);
          }
        }
      }
      if (keyword == "msg") inMessageBlock = true;
      if (keyword == "#") inMessageBlock = false;
      if (inMessageBlock) {
        if (FieldToDouble(keyword) != 0.0) dimensionLine.assign(line);
        if (keyword == "cs") {
          out->WriteLine(PlaceDimensionText(dimensionLine, line));
          continue;
        }
      }
      out->WriteLine(line);
    }
    out->Close();
  } catch (const FileError& failure) {
    ReportFileFailure(failure);
  }
}

}  // namespace kavo
