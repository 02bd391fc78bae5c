#pragma once

// The common messages and mode texts of the entry screens, exactly as the plant knows them.
namespace mixdesk::msg {

inline constexpr const char* AskDelete = "삭제하겠습니까?";
inline constexpr const char* DuplicateOnSave = "코드가 이미 존재합니다.\r 다시 입력하시오.";
inline constexpr const char* CodeExists = "이미 코드가 존재합니다.";
inline constexpr const char* EnterCode = "코드를 입력하시오";
inline constexpr const char* FillAll = "데이타를 모두 입력하시오.";
inline constexpr const char* CustomerCodeMissing =
    "코드가 등록되지 않았습니다. 확인하고 저장하시오.";
inline constexpr const char* AskReplace = "자료가 이미 존재합니다.\r 갱신하시겠습니까?";
inline constexpr const char* WrongPassword = "암호가 틀렸습니다.";
inline constexpr const char* LettersOnly = "영문으로 입력하시오";
inline constexpr const char* BadCode = "코드 등록이 잘못되었습니다.";

// Mode panel of the status bar.
inline constexpr const char* ModeBrowse = "조회및 등록";
inline constexpr const char* ModeDelete = "삭제";
inline constexpr const char* ModeHelp = "도 움 말";

}  // namespace mixdesk::msg
