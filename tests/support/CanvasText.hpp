// The display's frame being drawn, read as text for tests that only ask what lands in which cell.
#pragma once

#include <string>

// One screen row, '.' for cells nothing was drawn on this frame.
std::string drawnRow(int row);
// The cells drawn on this frame.
int drawnCells();
