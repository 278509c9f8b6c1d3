<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="he_IL" sourcelanguage="en">
<context>
    <name>Menu</name>
    <message>
        <source>&amp;View</source>
        <translation>&amp;תצוגה</translation>
    </message>
    <message>
        <source>&amp;Larger Text	Ctrl++</source>
        <translation>טקסט &amp;גדול יותר	Ctrl++</translation>
    </message>
    <message>
        <source>&amp;Smaller Text	Ctrl+-</source>
        <translation>טקסט &amp;קטן יותר	Ctrl+-</translation>
    </message>
    <message>
        <source>&amp;Normal Size	Ctrl+0</source>
        <translation>גודל &amp;רגיל	Ctrl+0</translation>
    </message>
    <message>
        <source>&amp;Full Screen	F11</source>
        <translation>&amp;מסך מלא	F11</translation>
    </message>
    <message>
        <source>Page Follows the &amp;Desktop</source>
        <translation>הדף לפי &amp;שולחן העבודה</translation>
    </message>
    <message>
        <source>Li&amp;ght Page</source>
        <translation>דף &amp;בהיר</translation>
    </message>
    <message>
        <source>Dar&amp;k Page</source>
        <translation>דף &amp;כהה</translation>
    </message>
    <message>
        <source>B&amp;ack	Alt+Left</source>
        <translation>&amp;אחורה	Alt+Left</translation>
    </message>
    <message>
        <source>&amp;Forward	Alt+Right</source>
        <translation>&amp;קדימה	Alt+Right</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation>&amp;הערות</translation>
    </message>
    <message>
        <source>&amp;Add Note…	Ctrl+M</source>
        <translation>הוספת &amp;הערה…	Ctrl+M</translation>
    </message>
    <message>
        <source>&amp;Notes…</source>
        <translation>ה&amp;ערות…</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;קובץ</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;מעבר</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;אודות</translation>
    </message>
    <message>
        <source>Check For &amp;Updates</source>
        <translation>בדיקת &amp;עדכונים</translation>
    </message>
    <message>
        <source>&amp;Choose Article	Ctrl+D</source>
        <translation>&amp;בחירת מאמר	Ctrl+D</translation>
    </message>
    <message>
        <source>F&amp;ont	Ctrl+F</source>
        <translation>&amp;גופן	Ctrl+F</translation>
    </message>
    <message>
        <source>Re&amp;verse</source>
        <translation>&amp;היפוך</translation>
    </message>
    <message>
        <source>&amp;Copy	Ctrl+C</source>
        <translation>ה&amp;עתקה	Ctrl+C</translation>
    </message>
    <message>
        <source>&amp;Append to ClipBoard	Ctrl+E</source>
        <translation>&amp;הוספה ללוח	Ctrl+E</translation>
    </message>
    <message>
        <source>&amp;Print	Ctrl+P</source>
        <translation>ה&amp;דפסה	Ctrl+P</translation>
    </message>
    <message>
        <source>E&amp;xit	Ctrl+Q</source>
        <translation>י&amp;ציאה	Ctrl+Q</translation>
    </message>
    <message>
        <source>&amp;This Week	Ctrl+Home</source>
        <translation>ה&amp;שבוע	Ctrl+Home</translation>
    </message>
    <message>
        <source>&amp;Index	Ctrl+D</source>
        <translation>&amp;מפתח	Ctrl+D</translation>
    </message>
    <message>
        <source>&amp;Bookmark</source>
        <translation>&amp;סימנייה</translation>
    </message>
    <message>
        <source>&amp;Previous Article</source>
        <translation>המאמר ה&amp;קודם</translation>
    </message>
    <message>
        <source>&amp;Next Article</source>
        <translation>המאמר ה&amp;בא</translation>
    </message>
    <message>
        <source>&amp;Search	Alt+F3</source>
        <translation>&amp;חיפוש	Alt+F3</translation>
    </message>
    <message>
        <source>Search A&amp;gain	F3</source>
        <translation>חיפוש &amp;חוזר	F3</translation>
    </message>
</context>
<context>
    <name>Toolbar</name>
    <message>
        <source>Previous Article</source>
        <translation>המאמר הקודם</translation>
    </message>
    <message>
        <source>This Week</source>
        <translation>השבוע</translation>
    </message>
    <message>
        <source>Next Article</source>
        <translation>המאמר הבא</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>גופן</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>חיפוש</translation>
    </message>
    <message>
        <source>Search Again</source>
        <translation>חיפוש חוזר</translation>
    </message>
    <message>
        <source>Choose Article</source>
        <translation>בחירת מאמר</translation>
    </message>
    <message>
        <source>Previous Article (Left)</source>
        <translation>המאמר הקודם (חץ שמאלה)</translation>
    </message>
    <message>
        <source>This Week (Ctrl+Home)</source>
        <translation>השבוע (Ctrl+Home)</translation>
    </message>
    <message>
        <source>Next Article (Right)</source>
        <translation>המאמר הבא (חץ ימינה)</translation>
    </message>
    <message>
        <source>Font (Ctrl+F)</source>
        <translation>גופן (Ctrl+F)</translation>
    </message>
    <message>
        <source>Search (Alt+F3)</source>
        <translation>חיפוש (Alt+F3)</translation>
    </message>
    <message>
        <source>Search Again (F3)</source>
        <translation>חיפוש חוזר (F3)</translation>
    </message>
    <message>
        <source>Choose Article (Ctrl+D)</source>
        <translation>בחירת מאמר (Ctrl+D)</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>Find &amp;All</source>
        <translation>חיפוש ה&amp;כול</translation>
    </message>
    <message>
        <source>Search Results</source>
        <translation>תוצאות החיפוש</translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation>הגדרת עמוד</translation>
    </message>
    <message>
        <source>Passage</source>
        <translation>קטע</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>הערה</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;מחיקה</translation>
    </message>
    <message>
        <source>Add Note</source>
        <translation>הוספת הערה</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>הערות</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>ה&amp;צגה</translation>
    </message>
    <message>
        <source>Export &amp;Markdown...</source>
        <translation>ייצוא &amp;Markdown...</translation>
    </message>
    <message>
        <source>Export &amp;JSON...</source>
        <translation>ייצוא &amp;JSON...</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;ייבוא...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>סגירה</translation>
    </message>
    <message>
        <source>Choose Font</source>
        <translation>בחירת גופן</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>גופן</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>גודל</translation>
    </message>
    <message>
        <source>224</source>
        <translation>224</translation>
    </message>
    <message>
        <source>5D0</source>
        <translation>5D0</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>תצוגה מקדימה</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>אישור</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ביטול</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>גרסה %1</translation>
    </message>
    <message>
        <source>Freely given.</source>
        <translation>ניתן בחינם.</translation>
    </message>
    <message>
        <source>Tavrel - 33</source>
        <translation>Tavrel - 33</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>חיפוש</translation>
    </message>
    <message>
        <source>Choose Section</source>
        <translation>בחירת פרק</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>מפתח</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>Notes</source>
        <translation>הערות</translation>
    </message>
    <message>
        <source>Notes are off for this session.</source>
        <translation>ההערות כבויות בהפעלה זו.</translation>
    </message>
    <message>
        <source>Delete this note?</source>
        <translation>למחוק את ההערה?</translation>
    </message>
    <message>
        <source>The note could not be saved.</source>
        <translation>לא ניתן היה לשמור את ההערה.</translation>
    </message>
    <message>
        <source>The passage of this note is no longer in its article.</source>
        <translation>הקטע של הערה זו כבר אינו במאמר שלו.</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>סימנייה</translation>
    </message>
    <message>
        <source>Not Found!</source>
        <translation>לא נמצא!</translation>
    </message>
    <message>
        <source>Tavrel - 33</source>
        <translation>Tavrel - 33</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>שגיאה</translation>
    </message>
    <message>
        <source>Error Printing</source>
        <translation>שגיאה בהדפסה</translation>
    </message>
    <message>
        <source>There is not enough memory, aborting</source>
        <translation>אין די זיכרון, התוכנית נעצרת</translation>
    </message>
    <message>
        <source>Printer Initialitazion failed!</source>
        <translation>אתחול המדפסת נכשל!</translation>
    </message>
    <message>
        <source>UnCompress() buffer error!</source>
        <translation>שגיאה בחוצץ הפריסה (UnCompress())</translation>
    </message>
    <message>
        <source>Remove Bookmark?

Cancel - Don't ask again</source>
        <translation>להסיר את הסימנייה?

ביטול - לא לשאול שוב</translation>
    </message>
    <message>
        <source>Resource not found</source>
        <translation>המשאב לא נמצא</translation>
    </message>
    <message>
        <source>The article could not be printed to the end.</source>
        <translation>לא ניתן היה להדפיס את המאמר עד סופו.</translation>
    </message>
    <message>
        <source>(obuf &gt; (start + size))</source>
        <translation>(obuf &gt; (start + size))</translation>
    </message>
    <message>
        <source>Unknown Error</source>
        <translation>שגיאה לא ידועה</translation>
    </message>
    <message>
        <source>This Application does NOT run on:

	WINDOWS 95
	WINDOWS 98
	WINDOWS ME
</source>
        <translation>יישום זה אינו פועל על:

	WINDOWS 95
	WINDOWS 98
	WINDOWS ME
</translation>
    </message>
    <message>
        <source>Korvane Web Site</source>
        <translation>אתר Korvane</translation>
    </message>
</context>
<context>
    <name>Printing</name>
    <message>
        <source>Page Setup</source>
        <translation>הגדרת עמוד</translation>
    </message>
    <message>
        <source>Print to PDF file</source>
        <translation>הדפסה לקובץ PDF</translation>
    </message>
    <message>
        <source>&amp;Printer:</source>
        <translation>&amp;מדפסת:</translation>
    </message>
    <message>
        <source>Bro&amp;wse...</source>
        <translation>&amp;עיון...</translation>
    </message>
    <message>
        <source>PDF &amp;file:</source>
        <translation>&amp;קובץ PDF:</translation>
    </message>
    <message>
        <source>P&amp;aper:</source>
        <translation>&amp;נייר:</translation>
    </message>
    <message>
        <source>&amp;Left margin (1/1000 inch):</source>
        <translation>שוליים &amp;שמאליים (1/1000 אינץ'):</translation>
    </message>
    <message>
        <source>&amp;Top margin (1/1000 inch):</source>
        <translation>שוליים &amp;עליונים (1/1000 אינץ'):</translation>
    </message>
    <message>
        <source>&amp;Right margin (1/1000 inch):</source>
        <translation>שוליים &amp;ימניים (1/1000 אינץ'):</translation>
    </message>
    <message>
        <source>&amp;Bottom margin (1/1000 inch):</source>
        <translation>שוליים &amp;תחתונים (1/1000 אינץ'):</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>קובצי PDF (*.pdf)</translation>
    </message>
</context>
</TS>
