// Board input: turns the mouse into moves on the board.
#pragma once

class TMatch3Game {
};
