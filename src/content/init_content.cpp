/*
 * Compiles the markup pattern so that a later CleanMarkup finds it ready.
 */
#include "content/feed_content.h"
#include "content/feed_parse.h"
#include "content/markup_cleaning.h"

bool InitContent() {
    compileMarkupPattern();
    return true;
}
