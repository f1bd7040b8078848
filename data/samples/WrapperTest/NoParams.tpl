<html><body><p>A page without parameters.</p></body></html>
