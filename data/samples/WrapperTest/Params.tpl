<html><body><p>Param1 is %(Param1), Param2 is %(Param2).</p></body></html>
