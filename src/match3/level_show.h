// Timings of the board's intro and outro, by pattern: the delay in ms before
// cell (row, col) starts to appear or go away. A negative delay starts at once.
#pragma once

// Patterns 1..5: rows from the top, the diagonal from the upper left, rows
// from the bottom, columns from the left, columns from the right.
int introDelay(int pattern, int row, int col, int rows, int cols);
// Pattern 2: rows from the top; 3: columns from the left.
int outroDelay(int pattern, int row, int col);
