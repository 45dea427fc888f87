// The pass over the drawing data: every record of the input, in order, to the output. The
// drawing state (drawing_state.h) says what each record is; a dimension text in a message
// block is replaced by its placement (placement.h), a header table is left out, "hq" is
// written as "hd", and every other record is written as it was read, spacing and all.
//
// Outside a message block, only the records whose first bytes may be those of a keyword that
// acts there are looked at; the others are copied without a look. In a block every record is.
//
// Once a "msg" has been handed out, the blocks that follow it as the CAD program writes them
// are read in one scan of the stream's window instead, block after block: a dimension line of
// four numbers (after one space or none), "cn" and a class from 1 to 10 or no such record, a
// text record of four numbers and its text, then "#", each with CR LF, the numbers in plain
// decimals. Each block's numbers and records are read by the same rules as the general way's,
// the state is set once a block, and only its text record is written anew. A block of any
// other form is left to the general way whole, before any of it is written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "filter/drawing_state.h"
#include "filter/placement.h"
#include "records/record_stream.h"

namespace kavo {

class CDrawingFilter {
 public:
  // Whether blocks in the CAD program's form are read in one scan; the general way alone gives
  // the same output, and serves to compare the two.
  enum class BlockScan { kOn, kOff };
  // Whether the records outside a block that no keyword there may begin are passed over unseen;
  // looking at every one gives the same output, and serves to compare the two.
  enum class LineSkip { kOn, kOff };

  // `mode`: the first argument (a name of kModeNames; any other text moves nothing);
  // `lengthLimit`: the longest dimension line whose text kMirrorWithinLimit moves.
  CDrawingFilter(std::string_view mode, double lengthLimit, const LeadByteTable& lead,
                 BlockScan blockScan = BlockScan::kOn, LineSkip lineSkip = LineSkip::kOn)
      : m_state(lead),
        m_mode(ParsePlacementMode(mode)),
        m_dLengthLimit(lengthLimit),
        m_blockScan(blockScan),
        m_lineSkip(lineSkip) {}

  // The whole pass: every record of `records` answered, in order; the stream is finished.
  // The stream's failures pass through.
  void FilterRecords(RecordStream& records);

  // How many blocks the pass has read in one scan.
  std::size_t ScannedBlocks() const { return m_nScannedBlocks; }

 private:
  // After a "msg" handed out: the blocks ahead in the window that the one scan reads.
  void TakeBlocksAhead(RecordStream& records);

  CDrawingState m_state;
  const PlacementMode m_mode;
  const double m_dLengthLimit;
  const BlockScan m_blockScan;
  const LineSkip m_lineSkip;
  std::size_t m_nScannedBlocks = 0;
  // The last record that the placement wrote, at its start (it only grows).
  std::string m_strPlaced;
};

}  // namespace kavo
