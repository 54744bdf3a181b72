// home_page.h: what F4 opens in every mode.
#pragma once

#include <string>

// $TARVO_HOME_PAGE_URL when set, otherwise the saver's own documentation;
// empty when there is none.
std::string homePageUrl();
