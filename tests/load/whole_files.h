#pragma once
// A file the program writes is whole when it is exactly what the program writes for some
// values: these read the values from the file's lines and compare the whole file with the
// file those values make. A file cut short, or mixed from two writes, fails.
#include <string>

namespace rlwt::test {

// rlwt.ini as the program keeps it: [Settings] and the three keys, CR LF line ends.
bool IsWholeSettings(const std::string& content);
// cm_record.cfg for some key and counter, with this demo path and no file name.
bool IsWholeRecordScript(const std::string& content, const std::string& pathName);
// cm_stop.cfg for some key.
bool IsWholeStopScript(const std::string& content);

// The value of a key in a whole rlwt.ini.
std::string SettingOf(const std::string& content, const std::string& key);
// The counter text of a whole cm_record.cfg.
std::string CounterOf(const std::string& recordScript, const std::string& pathName);

}  // namespace rlwt::test
