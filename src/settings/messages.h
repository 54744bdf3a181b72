// messages.h: the settings window's messages and questions, as the desktop's
// own message dialogs, modal to the window. Both return at once; what
// follows the answer runs when it comes.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

void tell(GtkWindow* parent, GtkMessageType type, const std::string& what, const std::string& detail = {},
          std::function<void()> then = {});
// A question with two answers (labels with their access keys): `answered`
// gets true for `yes`, false for `no`, Escape or closing.
void ask(GtkWindow* parent, const std::string& what, const std::string& detail, const char* yes, const char* no,
         std::function<void(bool)> answered);
