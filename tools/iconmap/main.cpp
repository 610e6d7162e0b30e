// iconmap: the level icons (IconMap/1/<n>.png) and their contact sheet.
#include "iconmap/Command.h"

int main(int argc, char** argv) {
    return iconmap::Main(argc, argv);
}
