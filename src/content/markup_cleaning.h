// markup_cleaning.h: feed descriptions from HTML fragments to plain text.
//
// Deletes every tag ("<" then a letter, "|" or "/", up to the first ">") and
// every numeric character reference ("&#" up to the first ";"), then decodes
// &amp; &quot; &lt; &gt; &nbsp; in that order. Other entities stay as they are.
#pragma once

#include <string>

// Compiles the shared pattern; done once when the saver window is created.
void compileMarkupPattern();
// Never throws. Text whose matching grows too complex for the regex engine is
// cleaned piecewise instead, so hostile input costs no more than ordinary input.
void CleanMarkup(const std::string& in, std::string& out);
