// The document: all job state of a run, and the jobs themselves. Its operations live in the
// folder of their subsystem: the run sequence here, FilterDrawingFile and the placement in
// filter/, RewriteBatchFile in batch/.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/fields.h"

namespace kavo {

class CKavoDoc {
 public:
  static constexpr int kLayerGroups = 16;
  static constexpr int kTextClasses = 11;
  // Kinds of the size table, in the order of its blocks.
  static constexpr int kHeight = 0;
  static constexpr int kWidth = 1;
  static constexpr int kSpacing = 2;

  // `arguments`: the process's arguments after the program name.
  explicit CKavoDoc(std::vector<std::string> arguments);

  // The new-document step: takes the three arguments, then runs the jobs in order. Each job
  // reports its own file failures; running out of memory is reported here and ends the jobs.
  // So this always succeeds.
  bool OnNewDocument();
  // Takes a new length entry as the setting (rewriting the batch file for the next run), then
  // reads the length limit from the setting's text after its two prefix bytes.
  void ApplyLengthArgument();
  // The pass from "temp.txt" to "jwc_temp.txt".
  void FilterDrawingFile();
  // Copies "moto.bat" to "saki.bat" with the prompt and command lines carrying the setting. A
  // setting that IsSafeBatchEntry refuses is reported instead, and no "saki.bat" is written.
  void RewriteBatchFile();

  // The two end points of a dimension line: the numbers of its fields 0 to 3.
  struct DimensionLine {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  };
  DimensionLine ReadDimensionLine(std::string_view line) const;

  // The record to write in place of the text record `textRecord`, moved against
  // `dimensionLine` as the mode says. The view is `textRecord` itself when the text stays
  // where it is; otherwise it points into m_strPlaced, valid until the next placement or turn.
  std::string_view PlaceDimensionText(const DimensionLine& dimensionLine,
                                      std::string_view textRecord);
  // The same from the dimension line's text, for tests and the micro-benchmark (the pass
  // reads a dimension line once and keeps its numbers).
  std::string_view PlaceDimensionText(std::string_view dimensionLine, std::string_view textRecord) {
    return PlaceDimensionText(ReadDimensionLine(dimensionLine), textRecord);
  }
  // The text record of the half turn of the text at (x, y) with text vector (vx, vy); empty
  // when the half turn has no value (a zero text vector, a number that is not finite). Like a
  // placed record it points into m_strPlaced.
  std::string_view TurnDimensionText(double x, double y, double vx, double vy,
                                     std::string_view text);

  // Cuts `line` into the field slots at every space (the program's only delimiter).
  void SplitFields(std::string_view line) { m_strField.Split(line, m_leadBytes); }

  // The text height: the scale of the current layer group times the height of the current
  // text class.
  double TextHeight() const;
  double& CharSize(int kind, int textClass) {
    return m_dCharSize[static_cast<std::size_t>(kind * kTextClasses + textClass)];
  }

  // Job state, public as the jobs' shared data.
  double m_dLengthLimit = 0.0;
  std::string m_strInput;      // argument 3: the new length entry
  std::string m_strLengthArg;  // argument 2: the length setting, replaced by a new entry
  std::int32_t m_nTextClass = 0;
  std::int32_t m_nLayerGroup = 0;
  std::string m_strMode;  // argument 1: "/M1" to "/M4"
  std::array<std::int32_t, kLayerGroups> m_nScale{};
  std::array<double, 3 * kTextClasses> m_dCharSize{};
  FieldTable m_strField;

 private:
  // The state of the pass over the drawing data.
  struct FilterState {
    // The last record in a message block that began with a number, read once when it comes.
    DimensionLine dimensionLine;
    bool inMessageBlock = false;
  };
  struct FilterOutcome;
  // Takes one record of the drawing data into the state; says what to write in its place.
  FilterOutcome FilterRecord(std::string_view line, FilterState& state);
  // PlaceDimensionText for a record whose field 0 ends before `pos`.
  std::string_view PlaceDimensionText(const DimensionLine& dimensionLine,
                                      std::string_view textRecord, std::size_t pos);
  // The end points of `line`, whose field 0 (the number `x1`) ends before `pos`.
  DimensionLine ReadDimensionLine(double x1, std::string_view line, std::size_t pos) const;

  // Writes "cs X Y VX VY text" into m_strPlaced; empty when a number is not finite.
  std::string_view WriteTextRecord(double x, double y, double vx, double vy, std::string_view text);

  std::vector<std::string> m_arguments;
  LeadByteTable m_leadBytes;  // of the code page the program runs in
  // The last record that the placement wrote, at its start: the string only grows, so the
  // bytes after that record are left over from longer ones.
  std::string m_strPlaced;
};

}  // namespace kavo
