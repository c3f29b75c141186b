// The application's icon: a map grid with a located point, drawn at start.
#pragma once

#include <QIcon>

namespace quorvel::ui {

QIcon QuorvelIcon();

}  // namespace quorvel::ui
