#include <QApplication>

#include "mervolt/window/frmzarkfeld.h"
#include "mervolt/window/toolkit.h"

int main(int argc, char* argv[])
{
    using namespace mervolt::window;
    QApplication application(argc, argv);
    SetApplicationTitle(ApplicationTitleFrom(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")));
    TFRMzarkfeld window;  // becomes FRMzarkfeld
    window.show();
    return application.exec();
}
