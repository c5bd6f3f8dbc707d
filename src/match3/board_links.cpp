/*
 * Defines the one shared link table, whose callbacks are empty until assigned.
 */
#include "match3/board_links.h"

BoardLinks boardLinks;
