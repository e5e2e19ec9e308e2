// The undo buffer of a window: the last 50 edit steps, each a chain of locked permanent
// blocks holding records the buffer stores and hands back without looking inside.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace quob::framework::undo {

inline constexpr int kMaxSteps = 50;                  //!< steps kept; the 51st drops the oldest
inline constexpr std::uint32_t kBlockSize = 2048;     //!< a step's first block, the least of later ones
inline constexpr std::size_t kMaxDescription = 2000;  //!< longer descriptions are cut to this

//! The last 50 edit steps of a window; derived windows give the records their meaning.
class EUndo {
 public:
  EUndo() = default;
  EUndo(const EUndo&) = delete;
  EUndo& operator=(const EUndo&) = delete;
  virtual ~EUndo();  //!< frees every step (the base's FreeRecord only)

  virtual bool CanUndo() const;                //!< a done step exists
  virtual bool CanRedo() const;                //!< an undone step can be done again
  virtual bool UndoText(std::string& text) const;  //!< the description of the step Undo reverses
  virtual bool RedoText(std::string& text) const;  //!< the description of the step Redo repeats
  //! Opens a step; an empty description opens none, so its records are dropped.
  //! Error 1504 when the memory manager refuses the block (nothing changes then).
  virtual void BeginStep(const std::string& description);
  virtual void CancelStep();  //!< drops the open step and closes it
  virtual void Clear();       //!< frees every step
  //! FreeRecord for each record of the step at the index, then its blocks; the entry becomes none.
  virtual void FreeStep(int index);
  //! Appends a record to the open step; error 1504 when a needed block is refused.
  virtual void AddRecord(std::uint32_t type, const void* data, std::uint32_t length);
  virtual bool EndStep();  //!< closes the step; false (and the step dropped) when it got no record
  virtual void Undo();     //!< reverses the current step's records, last first
  virtual void Redo();     //!< repeats the next step's records, first first
  virtual void StepsChanged() {}  //!< after every change of the current index or the count
  //! Reverses one record; the base knows none.
  virtual bool UndoRecord(std::uint32_t, const void*, std::uint32_t) { return false; }
  //! Repeats one record; the base knows none.
  virtual bool RedoRecord(std::uint32_t, const void*, std::uint32_t) { return false; }
  //! Releases what a record refers to when its step is discarded.
  virtual void FreeRecord(std::uint32_t, const void*, std::uint32_t) {}

  int CurrentIndex() const { return current_; }  //!< the last step done, -1 when none
  int StepCount() const { return count_; }       //!< steps done plus those that can be redone
  bool StepOpen() const { return !closed_; }     //!< a step takes records
  //! The byte sizes of a stored step's blocks in chain order (tests and diagnostics).
  std::size_t BlockSizes(int index, std::uint32_t* sizes, std::size_t room) const;

 private:
  template <typename F>
  void WalkForward(unsigned char* first, F&& visit);

  unsigned char* steps_[kMaxSteps] = {};
  int current_ = -1;
  int count_ = 0;
  bool has_records_ = false;
  bool replaying_ = false;
  bool closed_ = true;
};

}  // namespace quob::framework::undo
