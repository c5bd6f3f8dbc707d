#include "screens/delete_profile.h"

std::shared_ptr<TDeleteProfile> deleteProfile;
