// Plays a recorded graph onto a player: the records of the viewport stack and the work area
// are performed here, every other record by the source that decodes it.
#pragma once

namespace quob::graphics {

class GraphPlayer;
class GraphSource;

//! How a play ended.
enum class RenderResult {
  kCompleted,  //!< every record played and the document ended
  kNotBegun,   //!< the player could not begin its document or page; nothing was drawn
  kStopped,    //!< the stop flag ended the play between two records
  kFailed,     //!< the player could not end its page or document
};

class GraphRenderer {
 public:
  GraphRenderer(GraphPlayer& player, GraphSource& source) : player_(player), source_(source) {}

  //! Plays the whole source from its first record onto the player.
  RenderResult Render();

 private:
  void Dispatch(int opcode);

  GraphPlayer& player_;
  GraphSource& source_;
};

//! Asks the play in progress to stop before its next record.
void RequestGraphStop();
//! Set while a stop is pending (cleared when a play begins).
bool GraphStopRequested();

}  // namespace quob::graphics
