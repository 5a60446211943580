// armory: the game's one binary.
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return app::Run(args, std::cout, std::cerr);
}
