// Precompiled header shared by every target: the Qt and standard headers nearly all files use.
#pragma once
#include <QtCore/QtCore>
#include <QtGui/QKeyEvent>
#include <QtSql/QtSql>
#include <QtWidgets/QtWidgets>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
