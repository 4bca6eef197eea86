/*
 * Turns the error codes of reading and writing files into short English texts, one overload for
 * each error type. In both switches the last enumerator breaks out to the return below, so a value
 * outside the enum also gets a text.
 */
#include "app/output_messages.h"

namespace vorn {

const char* MessageOf(FlybyError error) {
    switch (error) {
        case FlybyError::CannotOpenFile:
            return "Cannot Open File";
        case FlybyError::NotEnoughMemory:
            return "Not Enough Memory";
        case FlybyError::NotAFlybyFile:
            break;
    }
    return "Not a Flyby File";
}

const char* MessageOf(OutputError error) {
    switch (error) {
        case OutputError::CannotOpenFile:
            return "Cannot Open File";
        case OutputError::NotEnoughMemory:
            return "Not Enough Memory";
        case OutputError::CannotWriteFile:
            break;
    }
    return "Cannot Write File";
}

const char* MessageOf(platform::WriteError error) {
    return error == platform::WriteError::CannotCreate ? "Cannot Open File" : "Cannot Write File";
}

}  // namespace vorn
