// The board drawn in its layers: background and snow, cell backs with the
// frame (all outer pieces under all inner corners) and its icicles, the idle
// blink, the tiles, then the flights. Frame pieces hang in the unavailable
// cells that border available ones.
#include "match3/flying_tile.h"
#include "match3/level.h"

#include "fx/snow.h"
#include "fx/sople.h"

namespace {

enum FramePiece : int {
    EDGE_LEFT = 0,
    EDGE_TOP = 1,
    EDGE_RIGHT = 2,
    EDGE_BOTTOM = 3,
    OUTER_LEFT_UP = 4,
    OUTER_RIGHT_UP = 5,
    OUTER_RIGHT_DOWN = 6,
    OUTER_LEFT_DOWN = 7,
    INNER_LEFT_UP = 8,
    INNER_RIGHT_UP = 9,
    INNER_RIGHT_DOWN = 10,
    INNER_LEFT_DOWN = 11,
};

// Icicle piece by icicle type 1..5 (type 0 hangs none).
constexpr int SOPEL_PIECE[] = {-1, 2, 3, 5, 6, 0};

bool availableAt(const TLevel& level, int row, int col)
{
    const TTile* cell = level.at(row, col);
    return cell && cell->available != 0;
}

bool freeAt(const TLevel& level, int row, int col)
{
    return !availableAt(level, row, col);
}

// A hole inside the board: available cells lie somewhere to its left, right,
// top and bottom.
bool insideHole(const TLevel& level, int row, int col)
{
    auto reaches = [&](int dr, int dc) {
        for (int r = row + dr, c = col + dc; r >= 0 && r < level.rows && c >= 0 && c < level.cols; r += dr, c += dc)
            if (availableAt(level, r, c))
                return true;
        return false;
    };
    return reaches(0, -1) && reaches(0, 1) && reaches(-1, 0) && reaches(1, 0);
}

// The rim round a hole is only a faint edge: a full gold frame there would
// make the gap look like a cell of its own (a golden plate).
constexpr float HOLE_RIM_ALPHA = 0.35f;

void drawPiece(const TLevel& level, int piece, int row, int col)
{
    const TTile* at = level.at(row, col);
    const RamkaPtr& ramka = ramkiTable[static_cast<std::size_t>(piece)];
    if (!at || !ramka)
        return;
    const float alpha = plat::getAlpha();
    const bool hole = insideHole(level, row, col);
    if (hole)
        plat::setAlpha(alpha * HOLE_RIM_ALPHA);
    ramka->draw(static_cast<float>(static_cast<int>(at->constX)), static_cast<float>(static_cast<int>(at->constY)));
    if (hole)
        plat::setAlpha(alpha);
}

// Draws the piece when it belongs there; 1 when it does.
int piece(const TLevel& level, bool belongs, int which, int row, int col)
{
    if (!belongs)
        return 0;
    drawPiece(level, which, row, col);
    return 1;
}

} // namespace

void TLevel::draw()
{
    _drawBack();
    _drawTilesBack();
    _drawTilesBlink();
    plat::setRotation(0.f);
    _drawTiles();
    plat::setRotation(0.f);
    _drawFlyingTiles();
    plat::setRotation(0.f);
}

void TLevel::_drawBack()
{
    // A level without a background shows nothing in its place.
    if (backGround)
        backGround->draw();
    drawSnow(nullptr);
}

void TLevel::_drawTilesBack()
{
    plat::setBlend(plat::ALPHABLEND);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* cell = at(r, c);
            if (!cell || cell->hide != 0)
                continue;
            cell->_drawBack();
            plat::setAlpha(cell->backAlpha);
            _drawTileBorder_outside(r, c);
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const TTile* cell = at(r, c);
            if (!cell || cell->hide != 0)
                continue;
            plat::setAlpha(cell->backAlpha);
            _drawTileBorder_inside(r, c);
        }
}

void TLevel::_drawTileBorder_outside(int row, int col)
{
    plat::setScale(1.f, 1.f);
    ___drawBorder_left(row, col);
    ___drawBorder_up(row, col);
    ___drawBorder_right(row, col);
    ___drawBorder_down(row, col);
    ___drawBorder_LEFT_UP(row, col);
    ___drawBorder_RIGHT_UP(row, col);
    ___drawBorder_RIGHT_DOWN(row, col);
    ___drawBorder_LEFT_DOWN(row, col);
}

void TLevel::_drawTileBorder_inside(int row, int col)
{
    plat::setScale(1.f, 1.f);
    ___drawBorder_LEFT_UP_INSIDE(row, col);
    ___drawBorder_RIGHT_UP_INSIDE(row, col);
    ___drawBorder_RIGHT_DOWN_INSIDE(row, col);
    ___drawBorder_LEFT_DOWN_INSIDE(row, col);
}

int TLevel::___drawBorder_left(int r, int c)
{
    return piece(*this, c > 0 && freeAt(*this, r, c - 1) && availableAt(*this, r, c), EDGE_LEFT, r, c - 1);
}

int TLevel::___drawBorder_up(int r, int c)
{
    return piece(*this, r > 0 && freeAt(*this, r - 1, c) && availableAt(*this, r, c), EDGE_TOP, r - 1, c);
}

int TLevel::___drawBorder_right(int r, int c)
{
    return piece(*this, c + 1 < cols && freeAt(*this, r, c + 1) && availableAt(*this, r, c), EDGE_RIGHT, r, c + 1);
}

int TLevel::___drawBorder_down(int r, int c)
{
    if (!piece(*this, r + 1 < rows && freeAt(*this, r + 1, c) && availableAt(*this, r, c), EDGE_BOTTOM, r + 1, c))
        return 0;
    __drawSople_down(r, c);
    return 1;
}

int TLevel::___drawBorder_LEFT_UP(int r, int c)
{
    const bool belongs = r > 0 && c > 0 && freeAt(*this, r - 1, c - 1) && freeAt(*this, r, c - 1) &&
                         freeAt(*this, r - 1, c) && availableAt(*this, r, c);
    return piece(*this, belongs, OUTER_LEFT_UP, r - 1, c - 1);
}

int TLevel::___drawBorder_RIGHT_UP(int r, int c)
{
    const bool belongs = r > 0 && c + 1 < cols && freeAt(*this, r - 1, c + 1) && freeAt(*this, r, c + 1) &&
                         freeAt(*this, r - 1, c) && availableAt(*this, r, c);
    return piece(*this, belongs, OUTER_RIGHT_UP, r - 1, c + 1);
}

int TLevel::___drawBorder_RIGHT_DOWN(int r, int c)
{
    const bool belongs = r + 1 < rows && c + 1 < cols && freeAt(*this, r + 1, c + 1) && freeAt(*this, r, c + 1) &&
                         freeAt(*this, r + 1, c) && availableAt(*this, r, c);
    return piece(*this, belongs, OUTER_RIGHT_DOWN, r + 1, c + 1);
}

int TLevel::___drawBorder_LEFT_DOWN(int r, int c)
{
    const bool belongs = r + 1 < rows && c > 0 && freeAt(*this, r + 1, c - 1) && freeAt(*this, r, c - 1) &&
                         freeAt(*this, r + 1, c) && availableAt(*this, r, c);
    return piece(*this, belongs, OUTER_LEFT_DOWN, r + 1, c - 1);
}

// The inner corners do not look at (row, col) itself.
int TLevel::___drawBorder_LEFT_UP_INSIDE(int r, int c)
{
    const bool belongs = r > 0 && c > 0 && freeAt(*this, r - 1, c - 1) && availableAt(*this, r, c - 1) &&
                         availableAt(*this, r - 1, c);
    return piece(*this, belongs, INNER_LEFT_UP, r - 1, c - 1);
}

int TLevel::___drawBorder_RIGHT_UP_INSIDE(int r, int c)
{
    const bool belongs = r > 0 && c + 1 < cols && freeAt(*this, r - 1, c + 1) && availableAt(*this, r, c + 1) &&
                         availableAt(*this, r - 1, c);
    return piece(*this, belongs, INNER_RIGHT_UP, r - 1, c + 1);
}

int TLevel::___drawBorder_RIGHT_DOWN_INSIDE(int r, int c)
{
    const bool belongs = r + 1 < rows && c + 1 < cols && freeAt(*this, r + 1, c + 1) &&
                         availableAt(*this, r, c + 1) && availableAt(*this, r + 1, c);
    return piece(*this, belongs, INNER_RIGHT_DOWN, r + 1, c + 1);
}

int TLevel::___drawBorder_LEFT_DOWN_INSIDE(int r, int c)
{
    const bool belongs = r + 1 < rows && c > 0 && freeAt(*this, r + 1, c - 1) && availableAt(*this, r, c - 1) &&
                         availableAt(*this, r + 1, c);
    return piece(*this, belongs, INNER_LEFT_DOWN, r + 1, c - 1);
}

void TLevel::__drawSople_down(int row, int col)
{
    if (col == 0 || col + 1 == cols)
        return;
    // Icicles hang from the board's lower outline only: under a hole inside
    // the board they would make the gap look like a special cell.
    for (int r = row + 2; r < rows; ++r)
        if (availableAt(*this, r, col))
            return;
    const int t = sopelType(row, col);
    const TTile* cell = at(row, col);
    if (t <= 0 || t > 5 || !cell)
        return;
    const auto& sopel = sople[static_cast<std::size_t>(SOPEL_PIECE[t])];
    if (sopel)
        sopel->draw(static_cast<float>(static_cast<int>(cell->x)), static_cast<float>(static_cast<int>(cell->y)));
}

int TLevel::sopelType(int row, int col) const
{
    const bool left = availableAt(*this, row, col - 1);
    const bool right = availableAt(*this, row, col + 1);
    const bool odd = col % 2 != 0;
    if (!left && right)
        return odd ? 1 : 2; // left end of a bottom edge
    if (left && !right)
        return odd ? 3 : 4; // right end
    if (left && right && odd)
        return 5; // the middle, every second column
    return 0;
}

void TLevel::_drawTilesBlink()
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* cell = at(r, c); cell && cell->hide == 0)
                cell->_drawBlink();
}

void TLevel::_drawTiles()
{
    plat::setBlend(plat::ALPHABLEND);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* cell = at(r, c))
                cell->draw();
    plat::setAlpha(1.f);
    plat::setScale(1.f, 1.f);
    plat::setColor(255, 255, 255);
}

void TLevel::_drawFlyingTiles()
{
    for (const FlightPtr& flight : flyingTiles)
        flight->draw();
}
