<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>app::ConsoleModes</name>
    <message numerus="yes">
        <source>Прервано: комментарий добавлен к %1 из %n архива, ошибок: %3, не запущено: %4, без ответа: %5.
</source>
        <translation>
            <numerusform>Прервано: комментарий добавлен к %1 из %n архива, ошибок: %3, не запущено: %4, без ответа: %5.
</numerusform>
            <numerusform>Прервано: комментарий добавлен к %1 из %n архивов, ошибок: %3, не запущено: %4, без ответа: %5.
</numerusform>
            <numerusform>Прервано: комментарий добавлен к %1 из %n архивов, ошибок: %3, не запущено: %4, без ответа: %5.
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Прервано: комментарий добавлен к %1 из %n архива, ошибок: %3, не запущено: %4.
</source>
        <translation>
            <numerusform>Прервано: комментарий добавлен к %1 из %n архива, ошибок: %3, не запущено: %4.
</numerusform>
            <numerusform>Прервано: комментарий добавлен к %1 из %n архивов, ошибок: %3, не запущено: %4.
</numerusform>
            <numerusform>Прервано: комментарий добавлен к %1 из %n архивов, ошибок: %3, не запущено: %4.
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Готово с ошибками: комментарий добавлен к %1 из %n архива, ошибок: %3.
</source>
        <translation>
            <numerusform>Готово с ошибками: комментарий добавлен к %1 из %n архива, ошибок: %3.
</numerusform>
            <numerusform>Готово с ошибками: комментарий добавлен к %1 из %n архивов, ошибок: %3.
</numerusform>
            <numerusform>Готово с ошибками: комментарий добавлен к %1 из %n архивов, ошибок: %3.
</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>archive::BatchAttach</name>
    <message numerus="yes">
        <source>Готово с ошибками: комментарий добавлен к %1 из %n архива, ошибок: %3.</source>
        <translation>
            <numerusform>Готово с ошибками: комментарий добавлен к %1 из %n архива, ошибок: %3.</numerusform>
            <numerusform>Готово с ошибками: комментарий добавлен к %1 из %n архивов, ошибок: %3.</numerusform>
            <numerusform>Готово с ошибками: комментарий добавлен к %1 из %n архивов, ошибок: %3.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>archive::CommentChecks</name>
    <message numerus="yes">
        <source>Кодовая страница архива не вмещает %Ln символов комментария, в архиве они станут знаком &quot;?&quot;:</source>
        <translation>
            <numerusform>Кодовая страница архива не вмещает %Ln символ комментария, в архиве он станет знаком &quot;?&quot;:</numerusform>
            <numerusform>Кодовая страница архива не вмещает %Ln символа комментария, в архиве они станут знаком &quot;?&quot;:</numerusform>
            <numerusform>Кодовая страница архива не вмещает %Ln символов комментария, в архиве они станут знаком &quot;?&quot;:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>самая длинная строка: %Ln столбцов</source>
        <translation>
            <numerusform>самая длинная строка: %Ln столбец</numerusform>
            <numerusform>самая длинная строка: %Ln столбца</numerusform>
            <numerusform>самая длинная строка: %Ln столбцов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln символов станут &quot;?&quot;</source>
        <translation>
            <numerusform>%Ln символ станет &quot;?&quot;</numerusform>
            <numerusform>%Ln символа станут &quot;?&quot;</numerusform>
            <numerusform>%Ln символов станут &quot;?&quot;</numerusform>
        </translation>
    </message>
</context>
</TS>
