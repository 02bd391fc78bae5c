#pragma once

#include <QPixmap>
#include <QStatusBar>
#include <array>

class QLabel;

namespace mixdesk {

struct Session;

// The entry screens' status bar `StatusBar1`: four centred panels (150, 200, 100, 339 px):
// business place name, user, mode, maker. In modes 1 and 2 the mode panel shows the picture
// "등록" / "수정" twice side by side instead of text.
class EntryStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // pictureFolder: where "등록.bmp"/"수정.bmp" (or .png) override the built-in pictures.
    EntryStatusBar(const Session& session, const QString& pictureFolder = {},
                   QWidget* parent = nullptr);

    // Mode panel: text ("조회및 등록", "삭제", "도 움 말") ...
    void setModeText(const QString& text);
    // ... or the picture of mode 1 or 2 (any other mode shows "조회및 등록").
    void showMode(int mode);

    QString panelText(int index) const;  // 0..3; the mode panel is empty while a picture shows
    int pictureMode() const { return pictureMode_; }  // 0 when the mode panel shows text
    // The picture of mode 1 or 2: from the picture folder when present, else built in.
    static QPixmap modePicture(int mode, const QString& pictureFolder);

private:
    std::array<QLabel*, 4> panels_{};
    QString pictureFolder_;
    int pictureMode_ = 0;
};

}  // namespace mixdesk
