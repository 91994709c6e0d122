#pragma once

class QDropEvent;

namespace tarvolin {

// Takes a drop of files from a file manager as a copy (or a link), never as a move: a file
// manager deletes the source of a move once the drop is taken. Gives false, and leaves the
// event alone, when the drag offers neither.
bool takeAsCopy(QDropEvent* event);

} // namespace tarvolin
