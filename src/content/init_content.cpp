#include "feed_content.h"
#include "markup_cleaning.h"

bool InitContent() {
    compileMarkupPattern();
    return true;
}
