#include "toolkit/widgets/controls/edit_text.h"

#include <algorithm>

std::string kvEditText::text() const {
  std::string out;
  out.reserve(size());
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i) out += '\n';
    out += lines_[i];
  }
  return out;
}

std::string kvEditText::text(kvTextPos from, kvTextPos to) const {
  from = clamp(from);
  to = clamp(to);
  if (to < from) std::swap(from, to);
  if (from.line == to.line) return lines_[size_t(from.line)].substr(size_t(from.col), size_t(to.col - from.col));
  std::string out = lines_[size_t(from.line)].substr(size_t(from.col));
  for (int l = from.line + 1; l < to.line; ++l) {
    out += '\n';
    out += lines_[size_t(l)];
  }
  out += '\n';
  out += lines_[size_t(to.line)].substr(0, size_t(to.col));
  return out;
}

size_t kvEditText::size() const {
  size_t n = lines_.size() - 1;
  for (const std::string& l : lines_) n += l.size();
  return n;
}

void kvEditText::set(std::string_view text) {
  lines_.assign(1, std::string());
  colours_.clear();
  if (coloured_) colours_.assign(1, {});
  raw_insert({0, 0}, text);
  undo_.clear();
  redo_.clear();
  sealed_ = true;
}

kvTextPos kvEditText::clamp(kvTextPos p) const {
  p.line = std::clamp(p.line, 0, lines() - 1);
  p.col = std::clamp(p.col, 0, int(lines_[size_t(p.line)].size()));
  return p;
}

kvTextPos kvEditText::prev(kvTextPos p) const {
  p = clamp(p);
  if (p.col > 0) return {p.line, p.col - 1};
  if (p.line > 0) return {p.line - 1, int(lines_[size_t(p.line - 1)].size())};
  return p;
}

kvTextPos kvEditText::next(kvTextPos p) const {
  p = clamp(p);
  if (p.col < int(lines_[size_t(p.line)].size())) return {p.line, p.col + 1};
  if (p.line + 1 < lines()) return {p.line + 1, 0};
  return p;
}

// The position after `text` inserted at `at` (without inserting it).
kvTextPos kvEditText::after(kvTextPos at, std::string_view text) const {
  for (char c : text) {
    if (c == '\n') {
      ++at.line;
      at.col = 0;
    } else {
      ++at.col;
    }
  }
  return at;
}

kvTextPos kvEditText::raw_insert(kvTextPos pos, std::string_view text) {
  pos = clamp(pos);
  std::string& first = lines_[size_t(pos.line)];
  std::string tail = first.substr(size_t(pos.col));
  std::vector<int> tail_colours;
  if (coloured_) {
    std::vector<int>& c = colours_[size_t(pos.line)];
    tail_colours.assign(c.begin() + pos.col, c.end());
    c.resize(size_t(pos.col));
  }
  first.resize(size_t(pos.col));
  // Split the text into lines; "\r\n" and a lone "\r" are line breaks too.
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      parts.emplace_back();
    } else if (c == '\n') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  first += parts[0];
  if (coloured_) colours_[size_t(pos.line)].resize(first.size(), typing);
  std::vector<std::string> added(parts.begin() + 1, parts.end());
  lines_.insert(lines_.begin() + pos.line + 1, added.begin(), added.end());
  if (coloured_) {
    std::vector<std::vector<int>> added_colours;
    for (const std::string& a : added) added_colours.emplace_back(a.size(), typing);
    colours_.insert(colours_.begin() + pos.line + 1, added_colours.begin(), added_colours.end());
  }
  const int last = pos.line + int(parts.size()) - 1;
  const int col = int(lines_[size_t(last)].size());
  lines_[size_t(last)] += tail;
  if (coloured_) {
    std::vector<int>& c = colours_[size_t(last)];
    c.insert(c.end(), tail_colours.begin(), tail_colours.end());
  }
  return {last, col};
}

std::string kvEditText::raw_erase(kvTextPos from, kvTextPos to) {
  from = clamp(from);
  to = clamp(to);
  if (to < from) std::swap(from, to);
  std::string removed = text(from, to);
  if (from == to) return removed;
  std::string& first = lines_[size_t(from.line)];
  first = first.substr(0, size_t(from.col)) + lines_[size_t(to.line)].substr(size_t(to.col));
  if (coloured_) {
    std::vector<int> c(colours_[size_t(from.line)].begin(), colours_[size_t(from.line)].begin() + from.col);
    const std::vector<int>& last = colours_[size_t(to.line)];
    c.insert(c.end(), last.begin() + to.col, last.end());
    colours_[size_t(from.line)] = std::move(c);
    colours_.erase(colours_.begin() + from.line + 1, colours_.begin() + to.line + 1);
  }
  lines_.erase(lines_.begin() + from.line + 1, lines_.begin() + to.line + 1);
  return removed;
}

void kvEditText::record(Edit e) {
  if (replaying_ || (e.removed.empty() && e.inserted.empty())) return;
  redo_.clear();
  // Typing goes on where the last insertion ended: one step.
  if (!sealed_ && !undo_.empty() && e.removed.empty() && undo_.back().removed.empty() &&
      after(undo_.back().at, undo_.back().inserted) == e.at && e.inserted.find('\n') == std::string::npos) {
    undo_.back().inserted += e.inserted;
    return;
  }
  undo_.push_back(std::move(e));
  if (undo_.size() > kvedit_undo_steps) undo_.erase(undo_.begin());
  sealed_ = false;
}

kvTextPos kvEditText::insert(kvTextPos pos, std::string_view text) {
  pos = clamp(pos);
  const kvTextPos end = raw_insert(pos, text);
  record({pos, std::string(), this->text(pos, end)});
  return end;
}

void kvEditText::erase(kvTextPos from, kvTextPos to) {
  if (to < from) std::swap(from, to);
  from = clamp(from);
  std::string removed = raw_erase(from, to);
  if (removed.empty()) return;
  record({from, std::move(removed), std::string()});
  sealed_ = true;
}

bool kvEditText::undo(kvTextPos& cursor) {
  if (undo_.empty()) return false;
  Edit e = undo_.back();
  undo_.pop_back();
  replaying_ = true;
  raw_erase(e.at, after(e.at, e.inserted));
  cursor = raw_insert(e.at, e.removed);
  replaying_ = false;
  redo_.push_back(std::move(e));
  sealed_ = true;
  return true;
}

bool kvEditText::redo(kvTextPos& cursor) {
  if (redo_.empty()) return false;
  Edit e = redo_.back();
  redo_.pop_back();
  replaying_ = true;
  raw_erase(e.at, after(e.at, e.removed));
  cursor = raw_insert(e.at, e.inserted);
  replaying_ = false;
  undo_.push_back(std::move(e));
  sealed_ = true;
  return true;
}

void kvEditText::setColoured(bool on) {
  coloured_ = on;
  colours_.clear();
  if (on)
    for (const std::string& l : lines_) colours_.emplace_back(l.size(), -1);
}

int kvEditText::colour(int line, int col) const {
  if (!coloured_ || line < 0 || line >= lines()) return -1;
  const std::vector<int>& c = colours_[size_t(line)];
  return col >= 0 && col < int(c.size()) ? c[size_t(col)] : -1;
}

void kvEditText::setColour(kvTextPos from, kvTextPos to, int colour) {
  if (!coloured_) return;
  from = clamp(from);
  to = clamp(to);
  if (to < from) std::swap(from, to);
  for (kvTextPos p = from; p < to; p = next(p))
    if (p.col < int(colours_[size_t(p.line)].size())) colours_[size_t(p.line)][size_t(p.col)] = colour;
}
