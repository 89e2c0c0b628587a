#pragma once
// One parsed line of a runner script.

#include <string>
#include <vector>

namespace host {

struct Command {
    enum class Kind {
        Wait,   // numbers: seconds
        Tap,    // numbers: x y
        Down,   // numbers: x y; touchId
        Move,   // numbers: x y; touchId
        Up,     // numbers: x y; touchId
        Drag,   // numbers: x1 y1 x2 y2 seconds
        Pinch,  // numbers: cx cy d1 d2 seconds
        Back,
        Type,           // text
        Shot,           // name
        Dump,           // name
        Pref,           // name: key, prefType, text: value
        ExpectScene,    // name: class
        ExpectHost,     // name: method; text: argument when hasArg
        ExpectWarning,  // text: what the warning says
    };

    Kind kind = Kind::Wait;
    int line = 0;  // 1-based line in the script file
    std::vector<double> numbers;
    int touchId = 0;
    std::string name;
    std::string prefType;  // "bool", "int", "float" or "string"
    std::string text;
    bool hasArg = false;
};

struct Script {
    std::string fileName;  // as shown in messages
    std::vector<Command> commands;
};

}  // namespace host
