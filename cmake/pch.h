// Precompiled header shared by every target: the Qt and standard headers nearly all files use.
#pragma once
#include <QtCore/QtCore>
#include <QtSql/QtSql>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QtWidgets>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
