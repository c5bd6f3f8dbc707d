/*
 * Defines the shared profile manager pointer, which is null until assigned.
 */
#include "core/profile_manager.h"

std::shared_ptr<TProfileManager> profileManager;
