#pragma once

#include <QString>

namespace mixdesk::report {

enum class Align { Left, Center, Right };

// An empty family means the report font (NanumGothic).
struct Font {
    double size = 9;  // points
    bool bold = false;
    bool italic = false;
    QString family;
};

}  // namespace mixdesk::report
