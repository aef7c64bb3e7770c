#pragma once

#include <QObject>

class Blackjack;
class QGuiApplication;

// However the program ends but by F12 (the window closed, a request to end,
// the desktop logging out, the display gone), the game is kept as F12 keeps
// it. A desktop that logs out asks first and may kill the program soon
// after: the game is kept then too, and again at the end if the program goes
// on. Keeps it for as long as this lives; only one may exist at a time.
class GameKeeper : public QObject {
public:
    GameKeeper(QGuiApplication& app, Blackjack& form);
    ~GameKeeper() override;
    GameKeeper(const GameKeeper&) = delete;
    GameKeeper& operator=(const GameKeeper&) = delete;
};
