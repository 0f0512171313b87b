// The text of the multi-line editors: lines of 8-bit characters, positions
// in them, insertion and removal with an undo history, and the optional
// colour of every character. Entry thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct kvTextPos {
  int line = 0;
  int col = 0;
  friend bool operator==(const kvTextPos&, const kvTextPos&) = default;
  friend auto operator<=>(const kvTextPos& a, const kvTextPos& b) {
    return a.line != b.line ? a.line <=> b.line : a.col <=> b.col;
  }
};

constexpr size_t kvedit_undo_steps = 200;

class kvEditText {
 public:
  kvEditText() : lines_(1) {}

  int lines() const { return int(lines_.size()); }
  const std::string& line(int i) const { return lines_[size_t(i)]; }
  // The whole text, lines joined with "\n".
  std::string text() const;
  std::string text(kvTextPos from, kvTextPos to) const;
  size_t size() const;  // characters, line breaks counted as one
  // Replaces everything ("\n" separates lines; "\r\n" and "\r" count as
  // one break); the history is cleared.
  void set(std::string_view text);
  // Inserts at pos; returns the position after the inserted text.
  kvTextPos insert(kvTextPos pos, std::string_view text);
  // Removes [from, to).
  void erase(kvTextPos from, kvTextPos to);
  kvTextPos clamp(kvTextPos p) const;
  kvTextPos end() const { return {lines() - 1, int(lines_.back().size())}; }
  // One character left or right, across line breaks.
  kvTextPos prev(kvTextPos p) const;
  kvTextPos next(kvTextPos p) const;

  // Colours: with colouring on, every character has one (-1: the editor's
  // text colour); inserted text takes `typing` colour.
  void setColoured(bool on);
  bool coloured() const { return coloured_; }
  int colour(int line, int col) const;
  void setColour(kvTextPos from, kvTextPos to, int colour);
  int typing = -1;

  // Undo and redo of the edits since the last set() (at most
  // kvedit_undo_steps). Consecutive typing at the end of the previous
  // insertion is one step. Each gives the cursor position after the step;
  // false when there is nothing to undo (redo).
  bool undo(kvTextPos& cursor);
  bool redo(kvTextPos& cursor);
  // Ends the current step (the next insertion starts a new one).
  void seal() { sealed_ = true; }

 private:
  struct Edit {
    kvTextPos at;           // where the change starts
    std::string removed;    // text that was there
    std::string inserted;   // text that came instead
  };
  kvTextPos raw_insert(kvTextPos pos, std::string_view text);
  std::string raw_erase(kvTextPos from, kvTextPos to);
  kvTextPos after(kvTextPos at, std::string_view text) const;
  void record(Edit e);

  std::vector<std::string> lines_;
  std::vector<std::vector<int>> colours_;  // parallel to lines_ when coloured
  bool coloured_ = false;
  std::vector<Edit> undo_, redo_;
  bool sealed_ = true;
  bool replaying_ = false;
};
