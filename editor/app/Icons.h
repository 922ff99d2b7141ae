#pragma once

#include <QIcon>
#include <QPixmap>

#include "editor/doc/Documents.h"

// The editor's pictures, drawn in code: tool-bar images, list and tree images,
// the drag pictures and the about-box picture.
namespace editor_icons {

// Tool-bar image `index` (0 new, 1 open, 2 save, 3 up, 4 cut, 5 copy, 6 paste,
// 7 delete, 8 properties, 9 views, 10 sort by name, 11 new item, 12 sort by number,
// 13 help contents, 14 renumber).
QIcon Button(int index);

// Team or player image for the lists, 16 x 16 and 32 x 32; `ghost` is the faded
// one of rows on the clipboard after a cut.
QIcon Item(TItemKind kind, bool ghost = false);

// Tree image: closed folder, and the open one when selected.
QIcon Folder();

// The 48 x 48 pictures shown while several rows are dragged: teams 0 (large icons)
// and 1, players 2 (large icons) and 3.
QPixmap DragImage(int index);

// The about box's picture.
QPixmap AboutPicture();

}  // namespace editor_icons
