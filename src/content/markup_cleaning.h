// markup_cleaning.h: feed titles and descriptions from HTML fragments to plain text.
//
// Deletes every tag ("<" then a letter, "|" or "/", up to the first ">"),
// then decodes character references (&#8217; &#x24;) and HTML's named
// entities (&amp; &nbsp; &eacute;) into UTF-8, in one pass. An "&" that
// starts no known reference stays as it is.
#pragma once

#include <string>

// Compiles the shared pattern; done once when the saver window is created.
void compileMarkupPattern();
// Never throws. Text whose matching grows too complex for the regex engine is
// cleaned piecewise instead, so hostile input costs no more than ordinary input.
void CleanMarkup(const std::string& in, std::string& out);
