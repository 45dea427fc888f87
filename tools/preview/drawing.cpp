#include "drawing.h"

#include "filter/drawing_state.h"
#include "records/file_streams.h"
#include "records/record_stream.h"
#include "text/fields.h"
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

// The text of a record from its field `first` on, inner blanks kept.
std::string_view FromField(std::string_view line, int first, const LeadByteTable& lead) {
  std::size_t pos = 0;
  for (int n = 0; n < first; ++n) NextField(line, pos, lead);
  return RestOfFields(line, pos, lead);
}

// The preview only reads: what the stream would write goes nowhere.
class DiscardSink final : public ByteSink {
 public:
  void Write(const char*, std::size_t) override {}
};

}  // namespace

Drawing ReadDrawing(std::string_view name) {
  const LeadByteTable lead = Cp932LeadBytes();
  Drawing drawing;
  // The filter's own reading of the records, its drawing state: its header tables, blocks,
  // dimension lines and text heights are the ones drawn.
  CDrawingState state(lead);
  FieldTable fields;

  FileSource in(name);
  DiscardSink out;
  RecordStream records(in, out);
  std::string_view line;
  while (records.Next(line)) {
    const CDrawingState::RecordKind kind = state.TakeRecord(line).kind;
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
      text.text = FromField(line, 5, lead);
      text.record = line;
      text.dimension = keyword == "cs" && inMessageBlock;
      drawing.texts.push_back(std::move(text));
    }
  }
  return drawing;
}

}  // namespace kavo::preview
