#include "drawing.h"

#include "filter/drawing_state.h"
#include "text/fields.h"
#include "text/line_file.h"
#include "text/number.h"

namespace kavo::preview {
namespace {

// A record of exactly four numbers: a line of the drawing.
bool IsLineRecord(const FieldTable& fields) {
  for (int n = 0; n < 4; ++n) {
    if (!HoldsNumber(fields[n])) return false;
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
  // The filter's own reading of the records, its drawing state: its header tables, blocks,
  // dimension lines and text heights are the ones drawn.
  CDrawingState state(lead);
  FieldTable fields;

  LineReader reader(name);
  std::string_view line;
  while (reader.ReadLine(line)) {
    const CDrawingState::RecordKind kind = state.TakeRecord(line);
    if (kind == CDrawingState::RecordKind::kHeaderTable) continue;
    fields.Split(line, lead);
    const std::string_view keyword = fields[0];
    const bool inMessageBlock = state.InMessageBlock();

    if (kind == CDrawingState::RecordKind::kDimensionLine) {
      drawing.dimensionLines.push_back({PointAt(fields, 0), PointAt(fields, 2)});
    } else if (!inMessageBlock && IsLineRecord(fields)) {
      drawing.lines.push_back({PointAt(fields, 0), PointAt(fields, 2)});
    } else if (keyword == "ci" && HoldsNumber(fields[3]) && fields[4].empty()) {
      // A whole circle; arcs carry more values and are left out.
      drawing.circles.push_back({PointAt(fields, 1), FieldToDouble(fields[3])});
    } else if (keyword == "cs" || keyword == "ch") {
      Text text;
      text.anchor = PointAt(fields, 1);
      text.vector = PointAt(fields, 3);
      text.height = state.TextHeight();
      text.text = fields.FromField(5);
      text.record = line;
      text.dimension = keyword == "cs" && inMessageBlock;
      drawing.texts.push_back(std::move(text));
    }
  }
  return drawing;
}

}  // namespace kavo::preview
