/*
 * Compiles the shared markup pattern, then reports success.
 */
#include "content/feed_content.h"
#include "content/feed_fetch.h"
#include "content/markup_cleaning.h"

bool InitContent() {
    compileMarkupPattern();
    return true;
}
