// The board's side of the level editor: a blank board, growing and shrinking
// the grid at its edges, the editor's run listing and hover.
#include "match3/level.h"

#include "gui/mouse.h"

#include <algorithm>

namespace {

// Builds a blank board and changes its extent while it is edited. Growing and shrinking at the
// edges goes through _EDITOR_resize, which moves the cells into a new grid, fills the gaps with
// ring cells and lays the board out again. _EDITOR_CheckAddedTile grows the board past a cell that
// lies on its edge, and _EDITOR_CheckRemovedTile trims spare blank lines. Cells are looked up by
// address, since a resize can shift their row and column. The remaining methods list the current
// runs and track the hovered cell.
constexpr int maxEditorDim = 20;
// The smallest extent that may still lose a line: 7 shrinks to 6, and 6 stays.
constexpr int minShrinkDim = 7;

// The parent is set at once, because _drawEditorInfo paints a cell without one as a red square.
TilePtr newRingCell(TLevel* board)
{
    auto cell = std::make_shared<TTile>();
    cell->_parent = board;
    cell->tileBack = findTileBack(0);
    cell->available = 0;
    return cell;
}

} // namespace

LevelPtr createEmptyLevel(int rows, int cols, int mx, int my)
{
    auto level = std::make_shared<TLevel>();
    // The sizes asked for are the inner area, at least 8, and the ring adds 2: 5 rows give 8 + 2 =
    // 10 and 12 give 14, as far as MAX_GRID allows.
    level->rows = std::min(std::max(rows, 8) + 2, MAX_GRID);
    level->cols = std::min(std::max(cols, 8) + 2, MAX_GRID);
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c) {
            auto cell = std::make_shared<TTile>();
            cell->_parent = level.get();
            cell->available = 1;
            cell->backAlpha = 1.f;
            cell->backS = 1.f;
            const bool ring = r == 0 || c == 0 || r == level->rows - 1 || c == level->cols - 1;
            cell->tileBack = findTileBack(ring ? 0 : 1);
            if (ring)
                cell->available = 0;
            level->gameField[static_cast<size_t>(r)][static_cast<size_t>(c)] = cell;
        }
    level->czas = level->maxCzas = 360;
    level->backGround = findBackground(1);
    level->backGroundId = 1; // the id is what a save writes
    if (level->backGround)
        level->backGround->LoadImg();
    level->countMaths(mx, my);
    return level;
}

// Old cell (r, c) lands at (r + rowShift, c + colShift). Adding a left column shifts by 1, so
// column 0 becomes column 1 and a new column 0 is filled in; removing it shifts by -1, so column 0
// would land at -1 and is dropped. Cells that stay are the same objects, so pointers to them
// remain valid. The new extent must not exceed MAX_GRID.
void TLevel::_EDITOR_resize(int newRows, int newCols, int rowShift, int colShift)
{
    std::vector<std::array<TilePtr, MAX_GRID>> field(MAX_GRID);
    // Bare pointers are enough here, as gameField keeps the dropped cells alive until it is
    // replaced further down.
    std::vector<TTile*> dropped;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const TilePtr& cell = cellPtr(r, c);
            if (!cell)
                continue;
            const int nr = r + rowShift;
            const int nc = c + colShift;
            if (nr >= 0 && nc >= 0 && nr < newRows && nc < newCols)
                field[static_cast<size_t>(nr)][static_cast<size_t>(nc)] = cell;
            else
                dropped.push_back(cell.get());
        }
    for (int r = 0; r < newRows; ++r)
        for (int c = 0; c < newCols; ++c) {
            TilePtr& slot = field[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (!slot)
                slot = newRingCell(this);
        }
    // A dropped cell must not linger as a generator (the saved file would point
    // at a cell that is gone) or as the hovered or chosen cell.
    auto isDropped = [&](const TilePtr& cell) {
        return std::find(dropped.begin(), dropped.end(), cell.get()) != dropped.end();
    };
    std::erase_if(tileCreators, isDropped);
    if (over && isDropped(over))
        over = nullptr;
    if (clicked && isDropped(clicked))
        clicked = nullptr;
    gameField = std::move(field);
    rows = newRows;
    cols = newCols;
    countMaths(static_cast<int>(mX), static_cast<int>(mY));
}

void TLevel::_EDITOR_add_Tiles_Left()
{
    if (cols < maxEditorDim)
        _EDITOR_resize(rows, cols + 1, 0, 1);
}

void TLevel::_EDITOR_add_Tiles_Right()
{
    if (cols < maxEditorDim)
        _EDITOR_resize(rows, cols + 1, 0, 0);
}

void TLevel::_EDITOR_add_Tiles_Up()
{
    if (rows < maxEditorDim)
        _EDITOR_resize(rows + 1, cols, 1, 0);
}

void TLevel::_EDITOR_add_Tiles_Down()
{
    if (rows < maxEditorDim)
        _EDITOR_resize(rows + 1, cols, 0, 0);
}

// The result tells the trimming loops whether a column went; the 0 at the lower limit is what ends
// them.
int TLevel::_EDITOR_remove_Tiles_Left()
{
    if (cols < minShrinkDim)
        return 0;
    _EDITOR_resize(rows, cols - 1, 0, -1);
    return 1;
}

int TLevel::_EDITOR_remove_Tiles_Right()
{
    if (cols < minShrinkDim)
        return 0;
    _EDITOR_resize(rows, cols - 1, 0, 0);
    return 1;
}

int TLevel::_EDITOR_remove_Tiles_Up()
{
    if (rows < minShrinkDim)
        return 0;
    _EDITOR_resize(rows - 1, cols, -1, 0);
    return 1;
}

int TLevel::_EDITOR_remove_Tiles_down()
{
    if (rows < minShrinkDim)
        return 0;
    _EDITOR_resize(rows - 1, cols, 0, 0);
    return 1;
}

namespace {

// Goes by the back id, not by the available flag; a missing cell counts as empty.
bool rowEmpty(const TLevel& level, int row)
{
    for (int c = 0; c < level.cols; ++c)
        if (const TTile* cell = level.at(row, c); cell && cell->backId() != 0)
            return false;
    return true;
}

bool colEmpty(const TLevel& level, int col)
{
    for (int r = 0; r < level.rows; ++r)
        if (const TTile* cell = level.at(r, col); cell && cell->backId() != 0)
            return false;
    return true;
}

} // namespace

// Two blank columns are needed so that one remains as the ring: once column 0 is gone, the blank
// column 1 takes its place.
int TLevel::_EDITOR_CheckRemovedLeft()
{
    return cols >= 2 && colEmpty(*this, 0) && colEmpty(*this, 1) ? _EDITOR_remove_Tiles_Left() : 0;
}

int TLevel::_EDITOR_CheckRemovedRight()
{
    return cols >= 2 && colEmpty(*this, cols - 1) && colEmpty(*this, cols - 2) ? _EDITOR_remove_Tiles_Right() : 0;
}

int TLevel::_EDITOR_CheckRemovedUp()
{
    return rows >= 2 && rowEmpty(*this, 0) && rowEmpty(*this, 1) ? _EDITOR_remove_Tiles_Up() : 0;
}

int TLevel::_EDITOR_CheckRemovedDown()
{
    return rows >= 2 && rowEmpty(*this, rows - 1) && rowEmpty(*this, rows - 2) ? _EDITOR_remove_Tiles_down() : 0;
}

// One pass over the four sides is enough: a removed line holds nothing but empty cells, so losing
// it cannot turn another line blank. The cell passed in plays no part.
void TLevel::_EDITOR_CheckRemovedTile(TTile&)
{
    while (_EDITOR_CheckRemovedLeft()) {
    }
    while (_EDITOR_CheckRemovedRight()) {
    }
    while (_EDITOR_CheckRemovedUp()) {
    }
    while (_EDITOR_CheckRemovedDown()) {
    }
}

// Leaves row and col untouched when the cell is not on the board.
bool TLevel::_EDITOR_find(const TTile& cell, int& row, int& col) const
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (at(r, c) == &cell) {
                row = r;
                col = c;
                return true;
            }
    return false;
}

// An edge cell needs room in its own direction, a corner cell in both: with 20 rows and 12
// columns, (0, 5) gives false and (4, 0) true. A cell that is not on the board gives true.
bool TLevel::_EDITOR_CanGrowAt(const TTile& cell) const
{
    int row = -1, col = -1;
    if (!_EDITOR_find(cell, row, col))
        return true;
    const bool rowEdge = row == 0 || row == rows - 1;
    const bool colEdge = col == 0 || col == cols - 1;
    return (!rowEdge || rows < maxEditorDim) && (!colEdge || cols < maxEditorDim);
}

void TLevel::_EDITOR_CheckAddedTile(TTile& cell)
{
    int row = -1, col = -1;
    if (_EDITOR_find(cell, row, col)) {
        // All four edges are noted before any growth, because growing moves the cell: from corner
        // (0, 0) the board grows left and up, and the cell ends at (1, 1).
        const bool top = row == 0, bottom = row == rows - 1;
        const bool left = col == 0, right = col == cols - 1;
        if (left)
            _EDITOR_add_Tiles_Left();
        if (right)
            _EDITOR_add_Tiles_Right();
        if (top)
            _EDITOR_add_Tiles_Up();
        if (bottom)
            _EDITOR_add_Tiles_Down();
    }
    _EDITOR_PutParent();
}

void TLevel::_EDITOR_PutParent()
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* cell = at(r, c))
                cell->_parent = this;
}

// An empty list means that no runs were found, while nullopt means that the board could not be
// judged because some cell's s differs from its ds.
std::optional<std::vector<TTile*>> TLevel::_updateTilesMatches_EDITOR()
{
    std::vector<TTile*> result;
    noMatch = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* cell = at(r, c);
            if (!cell)
                continue;
            if (cell->s != cell->ds)
                return std::nullopt;
            // Several cells may report the same run, so a member is added only once.
            for (TTile* member : checkSimpleMatch(*cell))
                if (member && std::find(result.begin(), result.end(), member) == result.end())
                    result.push_back(member);
        }
    return result;
}

void TLevel::_updateTilesOverEditor()
{
    over = nullptr;
    if (hold != 0)
        return;
    // The scan does not stop at a hit, since each cell must refresh its own _isOver. The last hit
    // wins, so where cells overlap the higher row is chosen, then the column further right.
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < cols; ++c) {
            const TilePtr& cell = cellPtr(r, c);
            if (cell && cell->_updateOverEditor())
                over = cell;
        }
}

int TTile::_updateOverEditor()
{
    const TMouse* m = getActiveMouse();
    _isOver = m && m->inRect(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(w), static_cast<int>(h)) ? 1 : 0;
    return _isOver;
}

void TTile::_EDITOR_checkMe()
{
    // Availability follows the back id, and a cell that loses its back also loses its tile, so a
    // save writes 0 for it.
    available = backId() != 0 ? 1 : 0;
    if (!available)
        td = nullptr;
}
