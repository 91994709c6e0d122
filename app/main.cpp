/*
 * Hands the process arguments to runLauncher and returns its status.
 */
#include "app/launcher_app.h"

int main(int argc, char* argv[])
{
    return tarvolin::runLauncher(argc, argv);
}
