#pragma once

#include <memory>
#include <string>
#include <vector>

class MainWindow;

// The modal dialogs of the editors: a popup menu, a file chooser and a one-line text box. The
// program uses GTK; without a display (or when GTK cannot start) every dialog answers "cancelled"
// at once and names its prompt on stderr, so nothing ever waits for a person in a test run; tests
// install a scripted service of their own.
class DialogService {
public:
    virtual ~DialogService() = default;

    // A menu of the items at the pointer; the chosen item's index, or -1 when it was dismissed.
    virtual int Popup(MainWindow* owner, const std::vector<std::string>& items) = 0;
    // A chooser of one existing regular file in the current directory, titled `title`, showing the
    // files that match `pattern` ("*.*" shows every file). True with the chosen absolute path;
    // false (path untouched) when cancelled.
    virtual bool OpenFile(MainWindow* owner, const std::string& title, const std::string& description,
                          const std::string& pattern, std::string& path) = 0;
    // A box titled `caption` editing `text` (Latin-1, at most `limit` characters). True with the
    // edited text after Ok; false (text untouched) when the box was closed.
    virtual bool TextInput(MainWindow* owner, const std::string& caption, std::string& text, int limit) = 0;
};

// The service in use: the installed one, else GTK when there is a display and GTK starts, else
// the headless one.
DialogService& Dialogs();
// Installs a service (tests); null goes back to the default.
void SetDialogService(std::unique_ptr<DialogService> service);

std::unique_ptr<DialogService> MakeHeadlessDialogService();
// Null when the GTK module does not load or GTK cannot start.
std::unique_ptr<DialogService> MakeGtkDialogService();
