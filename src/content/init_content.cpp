#include "feed_content.h"
#include "feed_fetch.h"
#include "markup_cleaning.h"

bool InitContent() {
    compileMarkupPattern();
    return true;
}
