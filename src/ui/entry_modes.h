#pragma once

#include <functional>
#include <vector>

class QPushButton;
class QWidget;

namespace mixdesk {

// The modes of a hand-built entry screen, numbered as the plant's screens number them: 0 조회
// (browse), 1 등록 (a new row), 2 수정 (the shown row). It holds the screen's fields and buttons
// and sets them from the mode, so a screen states once which field locks when and which button
// works when, instead of repeating it in every action.
class EntryModes {
public:
    static constexpr int Browse = 0;
    static constexpr int New = 1;
    static constexpr int Edit = 2;

    enum class Lock {
        None,    // typed in 등록 and 수정
        InEdit,  // a key: typed in 등록 only, an edit keeps the stored key
        InNew,   // numbered by the program in 등록, typed in 수정
        Always,  // shown, never typed (a name beside a code, a computed sum)
    };

    // A field of the detail row; `clear()` empties it.
    void addField(QWidget* field, Lock lock = Lock::None);
    // A button and the modes it works in; the screen's own conditions (a selection, a search
    // made) go into `on` too and are asked again by refresh().
    void addButton(QPushButton* button, std::function<bool(int mode)> on);

    int mode() const { return mode_; }
    bool browsing() const { return mode_ == Browse; }

    // 등록 or 수정, only from 조회: false (nothing changes) while a row is being typed.
    bool begin(int mode);
    // Back to 조회 after save, delete or cancel: the fields cleared and locked.
    void end();
    // Sets the mode without the guard (a screen opening in a mode).
    void setMode(int mode);
    // The buttons and fields again, after one of the screen's conditions changed.
    void refresh();
    // Empties the fields: line edits blank, choices on their first item.
    void clear();
    // The first field that takes typing in this mode, or none.
    QWidget* firstOpenField() const;

private:
    bool open(Lock lock) const;

    int mode_ = Browse;
    std::vector<std::pair<QWidget*, Lock>> fields_;
    std::vector<std::pair<QPushButton*, std::function<bool(int)>>> buttons_;
};

}  // namespace mixdesk
