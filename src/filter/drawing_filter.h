// The pass over the drawing data: every record of the input, in order, to the output. The
// drawing state (drawing_state.h) says what each record is; a dimension text in a message
// block is replaced by its placement (placement.h), a header table is left out, "hq" is
// written as "hd", and every other record is written as it was read, spacing and all.
//
// Outside a message block, only the records whose first bytes may be those of a keyword that
// acts there are looked at; the others are copied without a look. In a block every record is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "filter/drawing_state.h"
#include "filter/placement.h"
#include "records/record_stream.h"

namespace kavo {

class CDrawingFilter {
 public:
  // `mode`: the first argument ("/M1" to "/M4"; any other text moves nothing); `lengthLimit`:
  // the longest dimension line whose text "/M4" moves.
  CDrawingFilter(std::string_view mode, double lengthLimit, const LeadByteTable& lead)
      : m_state(lead), m_mode(ParsePlacementMode(mode)), m_dLengthLimit(lengthLimit) {}

  // The whole pass: every record of `records` answered, in order; the stream is finished.
  // The stream's failures pass through.
  void FilterRecords(RecordStream& records);

 private:
  CDrawingState m_state;
  const PlacementMode m_mode;
  const double m_dLengthLimit;
  // The last record that the placement wrote, at its start (it only grows).
  std::string m_strPlaced;
};

}  // namespace kavo
